#!/usr/bin/env python3
"""nuvoro-convert on real downloads: --from auto picks the format that each
folder holds, converting to the bytes of the named
format; UTF-16 copies and Latin-1 input give the references of the UTF-8
original.

Usage: batch_detect_test.py PATH-TO-nuvoro-convert REALDATA
"""
import os
import re
import subprocess
import sys
import tempfile

CONVERT = os.path.abspath(sys.argv[1])
REALDATA = sys.argv[2]
if not os.path.isdir(REALDATA):
    print(f"FAIL: no real downloads at {REALDATA}")
    sys.exit(1)

# The folder, the format --from auto must find there, the line it says (for
# today's formats, by file: the database differs). The ERIC folder holds
# MEDLINE-style dash tags, the PsycLit one Ovid's display.
RIS_DATABASES = {
    "asysd_wos_test.ris": "Web of Science",
    "reflib_blue-light.ris": "NLM",
    "revtools_restoration_scopus.ris": "Scopus",
    "synthesisr_ASP_ris_example.ris": "Academic Search Premier via EBSCOhost",
    "synthesisr_Ovid_ris_example.ris": "Ovid",
    "synthesisr_Scopus_ris_example.ris": "Scopus",
    "citesource_20221207_gambling-harms_crimjust_41.ris": "i3h via EBSCOhost",
    "citesource_20221207_gambling-harms_lens_49.ris": "Lens",
    "citesource_20221207_gambling-harms_psycinfo_124.ris": "psyh via EBSCOhost",
    "citesource_20221207_gambling-harms_scopus_255.ris": "Scopus",
}
# A table is named with the database whose columns it has, if any.
TABLE_DATABASES = {
    "bibliometrix_scopus_sample.csv": " (Scopus)",
    "colrev_pubmed-chatbot.csv": " (PubMed)",
    "p1mortho_pubmed_result_58.csv": " (PubMed summary)",
}
FOLDERS = [
    ("medline", "medline", "input detected as MEDLINE"),
    ("eric", "medline", "input detected as MEDLINE"),
    ("psyclit", "ovid", "input detected as Ovid (PsycINFO)"),
    ("silverplatter", "psyclit", "input detected as PsycLit"),
    ("bibtex", "bibtex", "input detected as BibTeX"),
    ("comma", "table", lambda name: "input detected as table" + TABLE_DATABASES.get(name, "")),
    ("ris", "ris", lambda name: "input detected as RIS" + (f" ({RIS_DATABASES[name]})" if name in RIS_DATABASES else "")),
    ("ris/multi_database", "ris",
     lambda name: "input detected as RIS" + (f" ({RIS_DATABASES[name]})" if name in RIS_DATABASES else "")),
    ("wos", "wos", "input detected as Web of Science"),
]

# How the records of today's downloads are counted here: TY lines, record
# numbers, ER lines.
RECORD_MARKS = {
    "ris": re.compile(rb"^(\xef\xbb\xbf)?TY  - ", re.M),
    "ovid": re.compile(rb"^ ?<\d+\.? ?>\r?$", re.M),
    "wos": re.compile(rb"^ER\r?$", re.M),
}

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
        if os.path.isdir(path):
            continue
        files += 1
        if callable(said):
            said_here = said(name)
        else:
            said_here = said
        if expected in RECORD_MARKS:
            with open(path, "rb") as f:
                records = len(RECORD_MARKS[expected].findall(f.read()))
            status, _, err = run(["-f", "auto", "-t", "ris", path, "/dev/null"])
            check(f"{folder}/{name} reconciled", status == 0 and err.endswith(
                f"nuvoro-convert: {path}: {records} records, {records} references written\n"), repr(err))
        for to in ("csv", "medline"):
            label = f"{folder}/{name} to {to}"
            status, out, err = run(["-f", "auto", "-t", to, path, "-"])
            # Detection picks the reader; what the reader makes of the file
            # (Ovid's indented tags give it nothing) is the named run's.
            named_status, named, named_err = run(["-f", expected, "-t", to, path, "-"])
            check(label, status == named_status and out == named, f"status {status}, {err!r}")
            check(label, err == f"nuvoro-convert: {said_here}\n" + named_err, repr(err))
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
