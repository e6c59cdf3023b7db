#!/usr/bin/env python3
"""nuvoro-convert as a filter and for outputs that are UTF-8 by definition:
no OUTPUT (or no file at all) is standard output (and input), no --from
detects, --quiet says nothing on success, "pubmed" is MEDLINE; an input that
is not UTF-8 is read as Windows-1252 for RIS, BibTeX and the table, said
once, while the comma-delimited and MEDLINE outputs keep its bytes.

Usage: batch_filter_test.py PATH-TO-nuvoro-convert
"""
import os
import subprocess
import sys
import tempfile

CONVERT = os.path.abspath(sys.argv[1])
PUBMED = b"PMID- 1\nTI  - Caf\xc3\xa9 study\nAU  - Smith J\nSO  - J Test 1990;1(2):3-4\n\n"
LATIN1 = b"PMID- 2\nTI  - Caf\xe9 study\nAU  - M\xfcller J\nSO  - J Test 1990;1(2):3-4\n\n"
CUT = b"TI  - " + b"x" * 600 + b"\nAU  - Smith J\n"
NOT_UTF8 = "nuvoro-convert: input is not UTF-8: read as Windows-1252; --input-encoding chooses another\n"
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def run(args, stdin=b""):
    result = subprocess.run([CONVERT, *args], input=stdin, capture_output=True)
    return result.returncode, result.stdout, result.stderr.decode()


os.chdir(tempfile.mkdtemp())
for name, data in (("in.nbib", PUBMED), ("latin1.med", LATIN1), ("cut.med", CUT)):
    with open(name, "wb") as f:
        f.write(data)

# A filter: the references on standard output, the messages on standard error.
ris = run(["--from", "medline", "--to", "ris", "in.nbib", "-"])[1]
check("ris to - as the reference", ris.startswith(b"TY  - JOUR\r\nAU  - Smith, J\r\n"), ris)
for args, stdin in ((["--to", "ris", "in.nbib"], b""), (["--to", "ris"], PUBMED), (["--to", "ris", "-"], PUBMED),
                    (["--from", "pubmed", "--to", "ris", "in.nbib"], b""), (["-f", "PubMed", "-t", "ris"], PUBMED)):
    status, out, err = run(args, stdin)
    check(" ".join(args) + " status", status == 0, f"{status} {err!r}")
    check(" ".join(args) + " output", out == ris, out)
    detected = "--from" not in args and "-f" not in args
    check(" ".join(args) + " messages", err == ("nuvoro-convert: input detected as MEDLINE\n" if detected else "")
          + "nuvoro-convert: 1 reference converted\n", repr(err))
# --quiet: nothing at all on success, not even the line about cut text.
for args in (["-q", "--to", "ris", "in.nbib"], ["-q", "-t", "csv", "cut.med", "-"], ["-q", "-t", "ris", "latin1.med"]):
    status, out, err = run(args)
    check(" ".join(args), status == 0 and out and err == "", f"{status} {err!r}")
status, _, err = run(["-q", "-t", "csv", "--report", "cuts.txt", "cut.med", "-"])
check("--quiet keeps the report", status == 0 and err == "" and "itle" in open("cuts.txt").read(), err)
status, _, err = run(["-t", "csv", "cut.med", "-"])
check("the cut line without --quiet", "text cut to fit" in err, err)

# Not UTF-8: Windows-1252 for the full outputs, said once; the bytes kept for the specified ones.
for output in ("ris", "bibtex", "table"):
    status, out, err = run(["-f", "medline", "-t", output, "latin1.med"])
    check(f"{output} of Latin-1", status == 0 and "Caf\u00e9 study" in out.decode("utf-8")
          and "M\u00fcller" in out.decode("utf-8"), out)
    check(f"{output} of Latin-1 said once", err.count(NOT_UTF8) == 1, repr(err))
    status, out, err = run(["-f", "medline", "-t", output, "--input-encoding", "latin1", "latin1.med"])
    check(f"{output} of named Latin-1", "Caf\u00e9" in out.decode("utf-8") and NOT_UTF8 not in err, repr(err))
    status, out, err = run(["-f", "medline", "-t", output, "in.nbib"])
    check(f"{output} of UTF-8 says nothing of it", "UTF-8" not in err and "Caf\u00e9" in out.decode("utf-8"), err)
for output in ("csv", "medline"):
    status, out, err = run(["-f", "medline", "-t", output, "latin1.med"])
    check(f"{output} keeps the bytes", b"Caf\xe9 study" in out and NOT_UTF8 not in err, out)
# UTF-8 for 64 KiB, then a byte that is none: U+FFFD, counted.
late = b"AB  - " + b"a" * 70000 + b"\n" + LATIN1
status, out, err = run(["-f", "medline", "-t", "ris"], late)
text = out.decode("utf-8")
check("late bad byte", "Caf\ufffd study" in text and "M\ufffdller" in text, text[-200:])
check("late bad bytes counted",
      "nuvoro-convert: 2 sequences of the input were no UTF-8 character, written as U+FFFD\n" in err
      and NOT_UTF8 not in err, repr(err))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
