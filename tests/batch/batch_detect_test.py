#!/usr/bin/env python3
"""nuvoro-convert on real downloads: --from auto picks the format that each
folder holds, converting to the bytes of the named
format; UTF-16 copies and Latin-1 input give the references of the UTF-8
original.

Usage: batch_detect_test.py PATH-TO-nuvoro-convert REALDATA
"""
import os
import subprocess
import sys
import tempfile

CONVERT = os.path.abspath(sys.argv[1])
REALDATA = sys.argv[2]
if not os.path.isdir(REALDATA):
    print(f"FAIL: no real downloads at {REALDATA}")
    sys.exit(1)

# The folder, the format --from auto must find there, the line it says (for
# the tables, each file's: the database its columns name). The ERIC and
# PsycLit folders hold MEDLINE-style dash tags.
FOLDERS = [
    ("medline", "medline", "input detected as MEDLINE"),
    ("eric", "medline", "input detected as MEDLINE"),
    ("psyclit", "medline", "input detected as MEDLINE"),
    ("silverplatter", "psyclit", "input detected as PsycLit"),
    ("bibtex", "bibtex", "input detected as BibTeX"),
    ("comma", "table", {
        "bibliometrix_scopus_sample.csv": "input detected as table (Scopus)",
        "colrev_pubmed-chatbot.csv": "input detected as table (PubMed)",
        "p1mortho_pubmed_result_58.csv": "input detected as table (PubMed summary)",
        "synthesisr_eviatlas.csv": "input detected as table",
        "synthesisr_eviatlas.tsv": "input detected as table",
    }),
]

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def run(args, stdin=None):
    done = subprocess.run([CONVERT] + args, input=stdin, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace")


def iconv(data, source, target):
    done = subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)
    return done.stdout if done.returncode == 0 else None


work = tempfile.mkdtemp()
files = 0
for folder, expected, said in FOLDERS:
    for name in sorted(os.listdir(os.path.join(REALDATA, folder))):
        path = os.path.join(REALDATA, folder, name)
        files += 1
        for to in ("csv", "medline"):
            label = f"{folder}/{name} to {to}"
            status, out, err = run(["-f", "auto", "-t", to, path, "-"])
            # Detection picks the reader; what the reader makes of the file
            # (Ovid's indented tags give it nothing) is the named run's.
            named_status, named, named_err = run(["-f", expected, "-t", to, path, "-"])
            check(label, status == named_status and out == named, f"status {status}, {err!r}")
            line = said[name] if isinstance(said, dict) else said
            check(label, err == f"nuvoro-convert: {line}\n" + named_err, repr(err))
            # Standard input is looked at without losing what was looked at.
            with open(path, "rb") as f:
                status, piped, _ = run(["-f", "auto", "-t", to, "-", "-"], stdin=f.read())
            check(f"{label} from standard input", status == named_status and piped == named, f"status {status}")
check("every realdata file", files > 25, f"only {files}")

# UTF-16 copies of real downloads, made with iconv, in both byte orders.
BOM = {"UTF-16LE": b"\xff\xfe", "UTF-16BE": b"\xfe\xff"}
copies = 0
for name in sorted(os.listdir(os.path.join(REALDATA, "medline"))):
    with open(os.path.join(REALDATA, "medline", name), "rb") as f:
        original = f.read()
    _, expected, _ = run(["-f", "medline", "-t", "csv", "-", "-"], stdin=original)
    for order, mark in BOM.items():
        copy = iconv(original, "UTF-8", order)
        if copy is None:  # not UTF-8 to begin with
            continue
        copies += 1
        for source in ("medline", "auto"):
            status, out, err = run(["-f", source, "-t", "csv", "-", "-"], stdin=mark + copy)
            check(f"{name} as {order}, --from {source}", status == 0 and out == expected, f"status {status}, {err!r}")
check("UTF-16 copies", copies >= 30, f"only {copies}")

# Latin-1: a real download written in it (its title carries the letters),
# and a UTF-8 one turned into it. The output is valid UTF-8 and holds the
# references of the UTF-8 text.
latin1_file = os.path.join(REALDATA, "medline", "pybliographer_medline.med")
utf8_file = os.path.join(REALDATA, "medline", "synthesisr_PubMed_example.txt")
with open(latin1_file, "rb") as f:
    latin1 = f.read()
with open(utf8_file, "rb") as f:
    utf8 = f.read()
check("the Latin-1 download is no UTF-8", iconv(latin1, "UTF-8", "UTF-8") is None)
check("the UTF-8 download holds more than ASCII", any(b > 127 for b in utf8))
for label, text, expected_input, in_output in (
        ("Latin-1 download", latin1, iconv(latin1, "LATIN1", "UTF-8"), True),
        ("UTF-8 download made Latin-1", iconv(utf8, "UTF-8", "LATIN1"), utf8, False)):
    for to in ("csv", "medline"):
        _, expected, expected_err = run(["-f", "medline", "-t", to, "-", "-"], stdin=expected_input)
        status, out, err = run(["-f", "medline", "-t", to, "--input-encoding", "latin1", "-", "-"], stdin=text)
        try:
            out.decode("utf-8")
            valid = True
        except UnicodeDecodeError:
            valid = False
        check(f"{label} to {to}", status == 0 and valid and out == expected and err == expected_err,
              f"status {status}, valid UTF-8 {valid}, {err!r} against {expected_err!r}")
        if in_output:
            _, raw, _ = run(["-f", "medline", "-t", to, "-", "-"], stdin=text)
            check(f"{label} to {to} without the option passes the bytes", raw != out and b"\xfc" in raw)

for failure in failures:
    print("FAIL:", failure)
print(f"{files} files, {copies} UTF-16 copies, {len(failures)} failures")
sys.exit(1 if failures else 0)
