#!/usr/bin/env python3
"""What a user would write instead: Biopython's MEDLINE parser and Python's
csv writer, the same ten fields as nuvoro-convert --from medline --to csv
(authors, title, journal, year, volume with issue, "", pages, "", "",
keywords), the journal, year, volume, issue and pages cut from the SO line.

    biopython_to_csv.py < download.txt > references.csv"""
import csv
import re
import sys

from Bio import Medline

# "J Biol Chem. 1990 Jan;12(3):45-9. doi: ..."
SOURCE = re.compile(r"^(?P<journal>[^.]*)\.\s*(?P<year>\d{4})[^;:]*;?(?P<volume>[^(:]*)"
                    r"(?:\((?P<issue>[^)]*)\))?:?(?P<pages>[^.]*)")


def fields(record):
    match = SOURCE.match(record.get("SO", ""))
    parts = match.groupdict("") if match else {}
    volume = parts.get("volume", "")
    if parts.get("issue"):
        volume += "(%s)" % parts["issue"]
    return ["; ".join(record.get("AU", [])), record.get("TI", ""), parts.get("journal", ""),
            parts.get("year", ""), volume, "", parts.get("pages", ""), "", "",
            "; ".join(record.get("MH", []))]


def main():
    source = open(sys.stdin.fileno(), encoding="latin-1", newline=None, closefd=False)
    sink = open(sys.stdout.fileno(), "w", encoding="latin-1", newline="", closefd=False)
    writer = csv.writer(sink, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
    for record in Medline.parse(source):
        writer.writerow(fields(record))
    sink.flush()


if __name__ == "__main__":
    main()
