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

# Each input format by its short and its menu name, in any case: the tagged
# formats read the same MEDLINE-like lines differently, so only the status
# and the count are compared; the name must be taken.
for short, menu in [("csv", "Comma-delimited"), ("brs", "BRS/Colleague"), ("eric", "ERIC"),
                    ("medline", "MEDLINE"), ("psyclit", "PsycLit")]:
    for name in (short, short.upper(), menu, menu.lower()):
        status, _, err = run(["-f", name, "-t", "medline", "in.med", "/dev/null"])
        check(f"--from {name}", status in (0, 3) and "unknown" not in err, f"status {status}, {err!r}")

# Flags: blank lines, quiet, append and replace, each long and short.
for flag in ("--blank-lines", "-b", "--blank"):
    status, out, _ = run(["-f", "csv", "-t", "csv", flag, "in.csv", "-"])
    check(flag, status == 0 and out.count(b"\r\n") == 2, f"status {status}, {out!r}")
for flag in ("--quiet", "-q"):
    status, _, err = run(["-f", "medline", "-t", "csv", flag, "in.med", "/dev/null"])
    check(flag, status == 0 and err == "", f"status {status}, {err!r}")
status, _, err = run(["-f", "medline", "-t", "csv", "in.med", "/dev/null"])
check("the count line", err == "nuvoro-convert: 2 references converted\n", repr(err))
for flag, lines in (("--append", 4), ("-a", 6), ("--replace", 2), ("-r", 2), ("--rep", 2)):
    if not os.path.exists("out.csv"):
        run(["-f", "medline", "-t", "csv", "in.med", "out.csv"])
    status, _, err = run(["-f", "medline", "-t", "csv", flag, "in.med", "out.csv"])
    got = open("out.csv", "rb").read().count(b"\r\n") if os.path.exists("out.csv") else -1
    check(flag, status == 0 and got == lines, f"status {status}, {got} lines, {err!r}")
status, out, _ = run(["-f", "csv", "-t", "csv", "--out-author-sep=", "--in-author-sep", "; ", "in.csv", "-"])
check("separators with = and apart", status == 0 and out.startswith(b'"A","T1"'), repr(out))

# "--" ends the options: a file named like an option is then read.
status, out, err = run(["-f", "medline", "-t", "csv", "--", "-dash.med", "-"])
check("--", status == 0 and out == MEDLINE_AS_CSV, f"status {status}, {err!r}")

# --help and --version: standard output, status 0.
for flag in ("--help", "-h", "--he"):
    status, out, err = run([flag])
    text = out.decode()
    check(flag, status == 0 and err == "" and text.startswith("Usage: nuvoro-convert"), repr(err))
    for word in ("--from", "--to", "--blank-lines", "--in-author-sep", "--in-keyword-sep", "--out-author-sep",
                 "--out-keyword-sep", "--append", "--replace", "--quiet", "--help", "--version", "-f,", "-t,",
                 "-b,", "-a,", "-r,", "-q,", "-h,", "-V,", "brs", "eric", "psyclit", "BRS/Colleague",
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
    (["-t", "csv", "in.med", "x"], "--from and --to are both needed"),
    (["-f", "medline", "-t", "csv", "in.med"], "INPUT and OUTPUT are both needed"),
    (["-f", "medline", "-t", "csv", "in.med", "x", "y"], "too many file names: y"),
    (["-f", "medline", "-t", "csv", "-a", "-r", "in.med", "x"], "choose one of --append and --replace"),
    (["-f", "csv", "-t", "csv", "--in-author-sep", "abc", "in.med", "x"], "at most two characters: abc"),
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
