#!/usr/bin/env python3
"""nuvoro-convert's command line: every spelling of every option, and each
usage error with its message and exit status.

Usage: batch_options_test.py PATH-TO-nuvoro-convert
"""
import os
import re
import subprocess
import sys
import tempfile

CONVERT = os.path.abspath(sys.argv[1])
MEDLINE = b"TI  - One\r\nAU  - Smith J\r\n\r\nTI  - Two\r\n"
# Titles at the limit and one character over it, and an author list that
# runs out of room at its 36th author (line 40): the second and third
# references have text cut.
CUT = ("TI  - " + "a" * 500 + "\r\n\r\nTI  - " + "b" * 501 + "\r\n\r\n"
       + "".join("AU  - Author%03d AB\r\n" % i for i in range(60)) + "TI  - c\r\n").encode()
CUT_REPORT = ("reference 2, line 3: title cut at 500 characters\n"
              "reference 3, line 40: authors full at 500 characters; 25 authors left out\n")
MEDLINE_LATIN1 = b"TI  - M\xfcller\r\n"
MEDLINE_LATIN1_AS_CSV = '"","M\u00fcller","","","","","","","",""\r\n'.encode()
CSV_ONE = b'"Smith J","One","","","","","","","",""\r\n'
MEDLINE_AS_CSV = CSV_ONE + b'"","Two","","","","","","","",""\r\n'
COMMA_BLANK = b'"A","T1","","","","","","","",""\r\n\r\n"B","T2","","","","","","","",""\r\n'

failures = []


def run(args, stdin=b""):
    done = subprocess.run([CONVERT] + args, input=stdin, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode()


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


os.chdir(tempfile.mkdtemp())
with open("in.med", "wb") as f:
    f.write(MEDLINE)
with open("in.csv", "wb") as f:
    f.write(COMMA_BLANK)
with open("-dash.med", "wb") as f:
    f.write(MEDLINE)
with open("cut.med", "wb") as f:
    f.write(CUT)
with open("latin1.med", "wb") as f:
    f.write(MEDLINE_LATIN1)

# Spellings that convert in.med to comma-delimited on standard output.
TO_CSV = [
    ["--from", "medline", "--to", "csv"],
    ["--from=medline", "--to=csv"],
    ["-f", "medline", "-t", "csv"],
    ["-fmedline", "-tcsv"],
    ["--fr", "medline", "--t=csv"],  # unambiguous abbreviations
    ["--from", "MEDLINE", "--to", "Comma-delimited"],  # the menus' names
    ["--from", "Medline", "--to", "CSV"],
    ["--to", "csv", "in.med", "--from", "medline"],  # options after a file name
]
for spelling in TO_CSV:
    args = spelling + (["-"] if "in.med" in spelling else ["in.med", "-"])
    status, out, err = run(args)
    check(" ".join(args), status == 0 and out == MEDLINE_AS_CSV, f"status {status}, {out!r}, {err!r}")

# Detection, by every spelling: the same references, and the format said.
for spelling in (["--from", "auto"], ["-f", "auto"], ["-fauto"], ["--from=AUTO"],
                 ["--from", "Detect automatically"]):
    args = spelling + ["-t", "csv", "in.med", "-"]
    status, out, err = run(args)
    check(" ".join(args), status == 0 and out == MEDLINE_AS_CSV
          and err == "nuvoro-convert: input detected as MEDLINE\nnuvoro-convert: 2 references converted\n",
          f"status {status}, {out!r}, {err!r}")
status, out, err = run(["-f", "auto", "-t", "csv", "in.csv", "-"])
check("detected blank lines", status == 0 and out.count(b"\r\n") == 2
      and "Comma-delimited, blank lines between references" in err, f"status {status}, {out!r}, {err!r}")

# Input encodings by every spelling: the Latin-1 letter arrives as UTF-8.
for spelling in (["--input-encoding", "latin1"], ["--input-encoding=LATIN1"], ["--input-enc", "cp1252"],
                 ["--input-encoding", "Latin1"]):
    args = ["-f", "medline", "-t", "csv"] + spelling + ["latin1.med", "-"]
    status, out, err = run(args)
    check(" ".join(args), status == 0 and out == MEDLINE_LATIN1_AS_CSV, f"status {status}, {out!r}, {err!r}")
status, out, _ = run(["-f", "medline", "-t", "csv", "--input-encoding", "utf-8", "in.med", "-"])
check("--input-encoding utf-8", status == 0 and out == MEDLINE_AS_CSV, f"status {status}, {out!r}")
status, out, _ = run(["-f", "medline", "-t", "csv", "latin1.med", "-"])
check("no --input-encoding passes the bytes", out == MEDLINE_LATIN1_AS_CSV.replace("\u00fc".encode(), b"\xfc"),
      repr(out))

# The cut report, by every spelling: each cut on a line of its own.
for spelling in (["--report", "r.txt"], ["--report=r.txt"], ["--repo", "r.txt"]):
    if os.path.exists("r.txt"):
        os.remove("r.txt")
    args = ["-f", "medline", "-t", "csv"] + spelling + ["cut.med", "/dev/null"]
    status, _, err = run(args)
    report = open("r.txt").read() if os.path.exists("r.txt") else None
    check(" ".join(args), status == 0 and report == CUT_REPORT, f"status {status}, {report!r}, {err!r}")

# A control character is dropped from the text of every output, and listed.
with open("control.med", "wb") as f:
    f.write(b"TI  - One\r\nAU  - Sm\x00ith J\r\n")
for to in ("csv", "ris", "table"):
    status, report, err = run(["-f", "medline", "-t", to, "--replace", "--report", "-", "control.med", "ctl.out"])
    out = open("ctl.out", "rb").read() if os.path.exists("ctl.out") else b""
    check(f"control character to {to}", status == 0 and b"Smith" in out and b"\x00" not in out
          and report == b"reference 1, line 2: 1 control character dropped\n", f"{status} {report!r} {out!r} {err!r}")

# What is said on standard error about cuts, after the count; --quiet says
# nothing on success, the cuts included (the report still lists them).
CUT_LINES = [
    (["-f", "medline", "-t", "csv", "in.med", "/dev/null"], "", "nuvoro-convert: 2 references converted\n"),
    (["-f", "medline", "-t", "csv", "cut.med", "/dev/null"], "",
     "nuvoro-convert: 3 references converted\n"
     "nuvoro-convert: 2 references had text cut to fit (--report FILE lists them)\n"),
    (["-f", "medline", "-t", "medline", "-q", "cut.med", "/dev/null"], "", ""),
    (["-f", "medline", "-t", "medline", "-q", "--report", "-", "cut.med", "/dev/null"], CUT_REPORT, ""),
    (["-f", "medline", "-t", "csv", "--report", "-", "cut.med", "/dev/null"], CUT_REPORT,
     "nuvoro-convert: 3 references converted\n"
     "nuvoro-convert: 2 references had text cut to fit (listed in standard output)\n"),
    (["-f", "medline", "-t", "csv", "--report", "-", "in.med", "/dev/null"], "",
     "nuvoro-convert: 2 references converted\n"),
]
for args, out, err_expected in CUT_LINES:
    status, got, err = run(args)
    check(" ".join(args), status == 0 and got.decode() == out and err == err_expected,
          f"status {status}, {got!r}, {err!r}")

# The report is written by the rules of OUTPUT: an existing one only with
# --append or --replace, never the input; a refused report leaves no output.
with open("kept.txt", "w") as f:
    f.write("old\n")
for args, status_expected, message, report in [
        (["--report", "kept.txt", "cut.med", "new.csv"], 1, "cannot write kept.txt: file exists", "old\n"),
        (["--report", "cut.med", "--replace", "cut.med", "new.csv"], 1,
         "cannot write cut.med: the report would overwrite INPUT or OUTPUT", None),
        (["--report", "kept.txt", "--append", "cut.med", "new.csv"], 0, "", "old\n" + CUT_REPORT),
        (["--report", "kept.txt", "--replace", "cut.med", "new.csv"], 0, "", CUT_REPORT),
]:
    if os.path.exists("new.csv"):
        os.remove("new.csv")
    status, _, err = run(["-f", "medline", "-t", "csv"] + args)
    check(" ".join(args), status == status_expected and message in err, f"status {status}, {err!r}")
    check(f"{' '.join(args)}: the output", os.path.exists("new.csv") == (status == 0))
    if report is not None:
        check(f"{' '.join(args)}: the report", open("kept.txt").read() == report, open("kept.txt").read())
check("the input untouched", open("cut.med", "rb").read() == CUT)

# Each input format by its short and its menu name, in any case: the tagged
# formats read the same MEDLINE-like lines differently, so only the status
# and the count are compared; the name must be taken.
for short, menu in [("csv", "Comma-delimited"), ("brs", "BRS/Colleague"), ("eric", "ERIC"),
                    ("medline", "MEDLINE"), ("psyclit", "PsycLit"),
                    ("endnote-xml", "EndNote XML"), ("pubmed-xml", "PubMed XML")]:
    for name in (short, short.upper(), menu, menu.lower()):
        status, _, err = run(["-f", name, "-t", "medline", "in.med", "/dev/null"])
        check(f"--from {name}", status in (0, 3) and "unknown" not in err, f"status {status}, {err!r}")

# An XML download that breaks off: what closed before is written, and the
# run fails with where and why.
with open("broken.xml", "w") as f:
    f.write('<?xml version="1.0"?>\n<xml><records><record><titles><title>Kept</title></titles></record>\n'
            '<record><titles><title>Half</record></records></xml>\n')
status, out, err = run(["-f", "endnote-xml", "-t", "ris", "broken.xml", "-"])
check("a broken XML download", status == 1 and b"TI  - Kept" in out
      and err == "nuvoro-convert: read failed on broken.xml: not well-formed XML at line 3: mismatched tag\n",
      f"status {status}, {out!r}, {err!r}")

# Flags: blank lines, quiet, append and replace, each long and short.
for flag in ("--blank-lines", "-b", "--blank"):
    status, out, _ = run(["-f", "csv", "-t", "csv", flag, "in.csv", "-"])
    check(flag, status == 0 and out.count(b"\r\n") == 2, f"status {status}, {out!r}")
for flag in ("--quiet", "-q"):
    for source in ("medline", "auto"):
        status, _, err = run(["-f", source, "-t", "csv", flag, "in.med", "/dev/null"])
        check(f"{flag} --from {source}", status == 0 and err == "", f"status {status}, {err!r}")
status, _, err = run(["-f", "medline", "-t", "csv", "in.med", "/dev/null"])
check("the count line", err == "nuvoro-convert: 2 references converted\n", repr(err))
for flag, lines in (("--append", 4), ("-a", 6), ("--replace", 2), ("-r", 2), ("--repl", 2)):
    if not os.path.exists("out.csv"):
        run(["-f", "medline", "-t", "csv", "in.med", "out.csv"])
    status, _, err = run(["-f", "medline", "-t", "csv", flag, "in.med", "out.csv"])
    got = open("out.csv", "rb").read().count(b"\r\n") if os.path.exists("out.csv") else -1
    check(flag, status == 0 and got == lines, f"status {status}, {got} lines, {err!r}")
status, out, _ = run(["-f", "csv", "-t", "csv", "--out-author-sep=", "--in-author-sep", "; ", "in.csv", "-"])
check("separators with = and apart", status == 0 and out.startswith(b'"A","T1"'), repr(out))

# The full-record outputs by each of their names; a table or a byte-order
# mark is written once, not again when appending to a file that holds one.
BOM = b"\xef\xbb\xbf"
HEADER = b"Type,Authors,Title,"
for names, start in ((("ris", "RIS", "Ris"), b"TY  - GEN\r\nAU  - Smith, J\r\nTI  - One\r\n"),
                     (("bibtex", "BibTeX", "BIBTEX"), b"@misc{smith"),
                     (("table", "Spreadsheet table", "TABLE"), HEADER)):
    for name in names:
        status, out, err = run(["-f", "medline", "-t", name, "in.med", "-"])
        check(f"--to {name}", status == 0 and out.startswith(start) and err.startswith("nuvoro-convert: 2 "),
              f"status {status}, {out[:40]!r}, {err!r}")
        status, out, _ = run(["-f", "medline", "-t", name, "--bom", "in.med", "-"])
        check(f"--to {name} --bom", status == 0 and out.startswith(BOM + start), f"status {status}, {out[:40]!r}")
for flags, boms, headers, rows in (([], 0, 1, 4), (["--bom"], 1, 1, 4)):
    for name in ("table.csv", "empty.csv"):
        if os.path.exists(name):
            os.remove(name)
    open("empty.csv", "wb").close()
    run(["-f", "medline", "-t", "table", *flags, "in.med", "table.csv"])
    status, _, _ = run(["-f", "medline", "-t", "table", "-a", *flags, "in.med", "table.csv"])
    got = open("table.csv", "rb").read()
    check(f"table {flags} appended", status == 0 and got.count(BOM) == boms and got.startswith(BOM * boms + HEADER)
          and got.count(HEADER) == headers and got.count(b"\r\n") == headers + rows, repr(got[:80]))
    # An empty file appended to is a new table: its header comes first.
    status, _, _ = run(["-f", "medline", "-t", "table", "-a", *flags, "in.med", "empty.csv"])
    got = open("empty.csv", "rb").read()
    check(f"table {flags} appended to an empty file", status == 0 and got.startswith(BOM * boms + HEADER)
          and got.count(b"\r\n") == 3, repr(got[:80]))

# Every message that names a file quotes it as coreutils' cat does: no
# escape sequence in a name reaches the terminal.
for name in ("\x1b]0;PWNED\x07\x1b[31mmissing", "tab\there", "it's", "sp ace", "plain"):
    shown = subprocess.run(["cat", "--", name], capture_output=True).stderr.decode()
    shown = shown[len("cat: "):shown.rindex(": ")]
    status, _, err = run(["-f", "medline", "-t", "csv", "--", name, "x"])
    check(f"missing {name!r}", status == 1 and err == f"nuvoro-convert: cannot read {shown}: No such file or directory\n",
          repr(err))
    check(f"missing {name!r}: no escape reaches the terminal", "\x1b" not in err, repr(err))
    status, _, err = run(["-f", "medline", "-t", "csv", "in.med", "x", name])
    check(f"too many {name!r}", status == 2 and err.startswith(f"nuvoro-convert: too many file names: {shown}\n"),
          repr(err))
    os.mkdir(name)  # an output or a report that is a directory
    for args in (["in.med", name], ["--report", name, "in.med", "/dev/null"]):
        status, _, err = run(["-f", "medline", "-t", "csv", *args])
        check(f"{args} a directory", status == 1 and err == f"nuvoro-convert: cannot write {shown}: is a directory\n",
              repr(err))
    os.rmdir(name)

# "--" ends the options: a file named like an option is then read.
status, out, err = run(["-f", "medline", "-t", "csv", "--", "-dash.med", "-"])
check("--", status == 0 and out == MEDLINE_AS_CSV, f"status {status}, {err!r}")

# --help and --version: standard output, status 0.
for flag in ("--help", "-h", "--he"):
    status, out, err = run([flag])
    text = out.decode()
    check(flag, status == 0 and err == "" and text.startswith("Usage: nuvoro-convert"), repr(err))
    for word in ("--from", "--to", "--blank-lines", "--in-author-sep", "--in-keyword-sep", "--out-author-sep",
                 "--out-keyword-sep", "--input-encoding=E", "--report=FILE", "--append", "--replace", "--quiet", "--help",
                 "--version", "-f,", "-t,", "auto        Detect automatically", "latin1", "cp1252", "cp437",
                 "-b,", "-a,", "-r,", "-q,", "-h,", "-V,", "brs", "eric", "psyclit", "BRS/Colleague",
                 "--bom", "ris", "bibtex", "table", "Spreadsheet table",
                 "EXIT STATUS", "  3  "):
        check(f"{flag} lists {word}", word in text)
for flag in ("--version", "-V"):
    status, out, _ = run([flag])
    lines = out.decode().splitlines()
    check(flag, status == 0 and re.fullmatch(r"nuvoro-convert \(Nuvoro\) \d+\.\d+", lines[0])
          and lines[1] == "Copyright (C) 2026 the Nuvoro developers" and "MIT" in lines[2], repr(lines))

# Usage errors: status 2, the reason, then the pointer to --help; nothing
# is created.
USAGE_ERRORS = [
    (["--from", "word", "--to", "csv", "in.med", "x"], "unknown input format: word"),
    (["--from", "medline", "--to", "eric", "in.med", "x"], "unknown output format: eric"),
    (["--frm=medline", "--to", "csv", "in.med", "x"], "unrecognized option '--frm=medline'"),
    (["--in", ";", "-f", "medline", "-t", "csv", "in.med", "x"], "option '--in' is ambiguous"),
    (["-x", "-f", "medline", "-t", "csv", "in.med", "x"], "invalid option -- 'x'"),
    (["-f", "medline", "-t", "csv", "--quiet=yes", "in.med", "x"], "option '--quiet' doesn't allow an argument"),
    (["-f", "medline", "-t"], "option requires an argument -- 't'"),
    (["-f", "medline", "--to"], "option '--to' requires an argument"),
    (["-f", "medline", "in.med", "x"], "--to is needed"),
    (["-f", "medline", "-t", "csv", "in.med", "x", "y"], "too many file names: y"),
    (["-f", "medline", "-t", "csv", "-a", "-r", "in.med", "x"], "choose one of --append and --replace"),
    (["-f", "csv", "-t", "csv", "--in-author-sep", "abc", "in.med", "x"], "at most two characters: abc"),
    (["-f", "medline", "-t", "csv", "--bom", "in.med", "x"], "--bom is for the ris, bibtex and table outputs"),
    (["-f", "medline", "-t", "medline", "--bom", "in.med", "x"], "--bom is for the ris, bibtex and table outputs"),
    (["-f", "medline", "-t", "csv", "--input-encoding", "koi8-r", "in.med", "x"], "unknown input encoding: koi8-r"),
    (["-f", "medline", "-t", "csv", "--input-encoding=", "in.med", "x"], "unknown input encoding: "),
    (["-f", "medline", "-t", "csv", "--input-encoding"], "option '--input-encoding' requires an argument"),
    (["-f", "automatic", "-t", "csv", "in.med", "x"], "unknown input format: automatic"),
    (["-f", "medline", "-t", "csv", "--rep", "in.med", "x"], "option '--rep' is ambiguous"),
    (["-f", "medline", "-t", "csv", "--report"], "option '--report' requires an argument"),
    (["-f", "medline", "-t", "csv", "--report=", "in.med", "x"], "--report needs a file name"),
    (["-f", "medline", "-t", "csv", "--report", "-", "in.med", "-"], "would both go to standard output"),
]
for args, message in USAGE_ERRORS:
    status, out, err = run(args)
    lines = err.splitlines()
    check(" ".join(args), status == 2 and len(lines) == 2 and message in lines[0]
          and lines[0].startswith("nuvoro-convert: ")
          and lines[1] == "Try 'nuvoro-convert --help' for more information.", f"status {status}, {err!r}")
    check(f"{' '.join(args)} created nothing", not os.path.exists("x"))

for failure in failures:
    print("FAIL:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
