#!/usr/bin/env python3
"""What a user would write instead of nuvoro-convert --from medline --to
table: Biopython's MEDLINE parser and Python's csv writer, the same twenty
columns, each from its own tag.

    biopython_to_table.py < download.txt > references.csv"""
import csv
import sys

from Bio import Medline

COLUMNS = ["Type", "Authors", "Title", "Journal", "Journal Abbreviation", "Year", "Volume", "Issue", "Pages",
           "DOI", "PMID", "PMCID", "ISSN", "Language", "Publication Types", "Keywords", "MeSH Terms",
           "Abstract", "Affiliations", "URL"]


def joined(record, tag):
    value = record.get(tag, [])
    return "; ".join(value) if isinstance(value, list) else value


def authors(record):
    if "FAU" in record:
        return record["FAU"]
    return [", ".join(name.rsplit(" ", 1)) for name in record.get("AU", [])]


def row(record):
    dois = [v[:-5].strip() for v in record.get("LID", "").split("\n") + record.get("AID", []) if v.endswith("[doi]")]
    journal = record.get("JT") or record.get("TA", "")
    pmid = record.get("PMID", "")
    return ["Journal Article" if journal else "Generic", "; ".join(authors(record) + record.get("CN", [])),
            record.get("TI", ""), journal, record.get("TA", ""), record.get("DP", "")[:4], record.get("VI", ""),
            record.get("IP", ""), record.get("PG", ""), dois[0] if dois else "", pmid, record.get("PMC", ""),
            "; ".join(dict.fromkeys(v.split(" ")[0] for v in record.get("IS", "").split("\n") if v)),
            joined(record, "LA"), joined(record, "PT"), joined(record, "OT"), joined(record, "MH"),
            record.get("AB", ""), joined(record, "AD"),
            "https://pubmed.ncbi.nlm.nih.gov/%s/" % pmid if pmid else ""]


def main():
    source = open(sys.stdin.fileno(), encoding="utf-8", errors="surrogateescape", newline=None, closefd=False)
    sink = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="surrogateescape", newline="", closefd=False)
    writer = csv.writer(sink, lineterminator="\r\n")
    writer.writerow(COLUMNS)
    for record in Medline.parse(source):
        writer.writerow(row(record))
    sink.flush()


if __name__ == "__main__":
    main()
