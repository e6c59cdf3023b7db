#!/usr/bin/env python3
"""nuvoro-convert over several inputs: each read as its own format into one
output with each record's sources, duplicates within and across them left
out, the table of what was removed, the counts, an earlier set, standard
input read once, and the same bytes on every run.

Usage: batch_dedupe_test.py PATH-TO-nuvoro-convert
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

CONVERT = os.path.abspath(sys.argv[1])

# PubMed's records; the second database has two of them again (one with
# its subtitle cut off, one with another year and no DOI) and one of its own,
# and the first holds one twice.
PUBMED = (
    "PMID- 1\nTI  - Gambling harms among older adults in regional Australia: a survey.\n"
    "AU  - Hing N\nDP  - 2020\nTA  - J Gambl Stud\nVI  - 36\nPG  - 123-30\n"
    "LID - 10.1007/s10899-020-1 [doi]\n\n"
    "PMID- 2\nTI  - Caf\u00e9 workers and lottery play.\nAU  - M\u00fcller K\nDP  - 2019\n"
    "TA  - Addiction\nVI  - 114\nPG  - 50-9\n\n"
    "PMID- 3\nTI  - Cardiac output in neonates and infants after surgery.\nAU  - Smith J\nDP  - 2018\n"
    "TA  - Lancet\nVI  - 391\nPG  - 1000-5\n\n"
    "PMID- 1\nTI  - Gambling harms among older adults in regional Australia: a survey.\n"
    "AU  - Hing N\nDP  - 2020\n\n"
).encode()
OTHER = (
    '"Hing N","Gambling harms among older adults in regional Australia","J Gambl Stud","2020","36","4","123-130",'
    '"","",""\r\n'
    '"M\u00fcller K","Cafe workers and lottery play","Addiction","2020","114","","50-59","","",""\r\n'
    '"Jones K","Sports betting advertising to children","Lancet","2021","397","","10-12","","",""\r\n'
).encode()

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def run(args, stdin=b""):
    done = subprocess.run([CONVERT] + args, input=stdin, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode()


def read(name):
    with open(name, "rb") as f:
        return f.read()


def table(name):
    return list(csv.reader(io.StringIO(read(name).decode("utf-8"), newline="")))


os.chdir(tempfile.mkdtemp())
with open("pubmed.nbib", "wb") as f:
    f.write(PUBMED)
with open("other.csv", "wb") as f:
    f.write(OTHER)

# Several inputs, no duplicates looked for: each its own format and count,
# every record in the table with its file and position.
status, _, err = run(["-f", "auto", "-t", "table", "-o", "all.csv", "pubmed.nbib", "other.csv"])
check("list", status == 0, err)
check("list: counts", err == "nuvoro-convert: pubmed.nbib (MEDLINE): 4 records\n"
      "nuvoro-convert: other.csv (Comma-delimited): 3 records\n"
      "nuvoro-convert: written: 7\n", repr(err))
rows = table("all.csv")
check("list: source columns", rows[0][-2:] == ["Input File", "Input Record"], rows[0])
check("list: each record's source", [r[-2:] for r in rows[1:]] ==
      [["pubmed.nbib", str(i)] for i in range(1, 5)] + [["other.csv", str(i)] for i in range(1, 4)],
      [r[-2:] for r in rows[1:]])

# Duplicates left out: within the first input and across both.
args = ["-f", "auto", "-t", "table", "--dedupe", "--duplicates", "dups.csv", "--counts", "counts.csv"]
status, _, err = run(args + ["-o", "set.csv", "pubmed.nbib", "other.csv"])
check("dedupe", status == 0, err)
check("dedupe: counts", err == "nuvoro-convert: pubmed.nbib (MEDLINE): 4 records\n"
      "nuvoro-convert: other.csv (Comma-delimited): 3 records\n"
      "nuvoro-convert: duplicates removed: 3\n"
      "nuvoro-convert: written: 4\n", repr(err))
removed = table("dups.csv")
check("dedupe: table header", removed[0] == ["Removed file", "Removed record", "Kept file", "Kept record", "Rule",
                                             "Score"], removed[0])
check("dedupe: each removal", [r[:5] for r in removed[1:]] == [
    ["pubmed.nbib", "4", "pubmed.nbib", "1", "pmid"],
    ["other.csv", "1", "pubmed.nbib", "1", "subtitle"],
    ["other.csv", "2", "pubmed.nbib", "2", "title"]], removed)
# A kept record that others can fill is written once its group is read, its
# empty fields (the issue) filled from them, its own values (the year) kept;
# one that none can fill is written in its place.
written = table("set.csv")[1:]
check("dedupe: written", [(r[2], r[5], r[7], r[-2], r[-1]) for r in written] == [
    ("Caf\u00e9 workers and lottery play.", "2019", "", "pubmed.nbib", "2"),
    ("Cardiac output in neonates and infants after surgery.", "2018", "", "pubmed.nbib", "3"),
    ("Gambling harms among older adults in regional Australia: a survey.", "2020", "4", "pubmed.nbib", "1"),
    ("Sports betting advertising to children", "2021", "", "other.csv", "3")], written)
check("dedupe: counts table", table("counts.csv") == [
    ["File", "Database", "Role", "Records", "Skipped", "Duplicates removed", "Matched earlier set", "Written"],
    ["pubmed.nbib", "MEDLINE", "input", "4", "0", "1", "0", "3"],
    ["other.csv", "Comma-delimited", "input", "3", "0", "2", "0", "1"],
    ["Total", "", "", "7", "0", "3", "0", "4"]], table("counts.csv"))
check("dedupe: RFC 4180 line ends", read("dups.csv").count(b"\r\n") == 4, read("dups.csv"))

# The same inputs in the same order give the same bytes.
first = [read(n) for n in ("set.csv", "dups.csv", "counts.csv")]
status, _, err = run(args + ["--replace", "-o", "set.csv", "pubmed.nbib", "other.csv"])
check("again", status == 0 and [read(n) for n in ("set.csv", "dups.csv", "counts.csv")] == first, err)

# An update search: against the merged set nothing is new.
status, _, err = run(["-f", "auto", "-t", "medline", "--dedupe", "-o", "merged.med", "pubmed.nbib", "other.csv"])
check("merged", status == 0, err)
status, out, err = run(["-f", "auto", "-t", "ris", "--against", "merged.med", "-o", "-", "pubmed.nbib", "other.csv"])
check("against: nothing new", status == 0 and out == b"", f"{status} {out[:200]!r} {err}")
check("against: counts", err.endswith("nuvoro-convert: matched in the earlier set: 7\nnuvoro-convert: written: 0\n")
      and "merged.med (MEDLINE, earlier set): 4 records\n" in err, repr(err))
# Without --dedupe an earlier set leaves the duplicates among the new ones:
# the third record, twice.
for extra, written in (([], 2), (["--dedupe"], 1)):
    status, out, err = run(["-f", "auto", "-t", "ris", "--against", "other.csv", "-o", "-", "pubmed.nbib",
                            "pubmed.nbib"] + extra)
    check(f"against {extra}", status == 0 and out.count(b"ER  - ") == written
          and "matched in the earlier set: 6\n" in err, f"{status} {err}")

# Standard input among the inputs is read once, into a temporary file.
status, out, err = run(["-f", "auto", "-t", "ris", "--dedupe", "-o", "-", "-", "other.csv"], PUBMED)
check("stdin", status == 0 and out.count(b"ER  - ") == 4, err)
check("stdin: said", err.startswith("nuvoro-convert: standard input read once into a temporary file\n")
      and "standard input (MEDLINE): 4 records\n" in err, repr(err))
check("stdin: its sources", b"N1  - Read from standard input, record 1\r\n" in out, out[:400])

# Refusals leave no output: a foreign input, two standard inputs, no input.
with open("unknown.txt", "wb") as f:
    f.write(b"Dear colleague,\r\nthe list you asked for follows.\r\n")
status, _, err = run(["-f", "auto", "-t", "ris", "-o", "never.ris", "pubmed.nbib", "unknown.txt"])
check("unknown", status == 3 and not os.path.exists("never.ris") and "unknown.txt: not recognised" in err, err)
status, _, err = run(["-f", "auto", "-t", "ris", "-o", "never.ris", "-", "-"])
check("two stdins", status == 2 and "standard input can be read only once" in err, err)
# As a filter: -o OUTPUT alone reads standard input.
status, out, err = run(["-t", "ris", "--dedupe", "-o", "-"], PUBMED)
check("no input names", status == 0 and out.count(b"ER  - ") == 3 and "standard input (MEDLINE): 4 records" in err, err)
status, _, err = run(["-f", "auto", "-t", "ris", "-o", "pubmed.nbib", "other.csv", "pubmed.nbib"])
check("output is an input", status == 1 and "input file is output file" in err and read("pubmed.nbib") == PUBMED,
      err)

for failure in failures:
    print("FAIL:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
