"""Today's downloads against bibutils: nuvoro-convert's RIS, BibTeX and
table outputs read back by readers this project did not write, and field
by field against bibutils reading the same downloads.

usage: today_bibutils_test.py NUVORO-CONVERT REALDATA

For every RIS file of REALDATA/ris and ris/multi_database, every Web of
Science file of REALDATA/wos and every Ovid file of REALDATA/psyclit:
- RIS: ris2xml reads one record per record of the download; BibTeX: bib2xml
  the same; the table: Python's csv, one row each after the header.
- Where bibutils reads the download itself (ris2xml, isi2xml), every title,
  first author's surname, year, DOI, volume, issue and first page it finds
  is in Nuvoro's RIS output too, compared without case and punctuation.
  KNOWN lists where they differ and bibutils is the one that is wrong.
"""
import csv
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET
from pathlib import Path

MODS = "{http://www.loc.gov/mods/v3}"
FIELDS = ("title", "author", "year", "doi", "volume", "issue", "page")

# (file, record number from 1, field): why bibutils' value is not the right one.
KNOWN = {
    ("asysd_wos_test.ris", 29, "issue"):
        "Web of Science's RIS writes the conference in CP, which bibutils takes for the issue (IS 3)",
    ("revtools_restoration_WoS.ciw", 191, "title"):
        "isi2xml adds the end of the book's SO line to the title; TI holds the title alone",
}

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def records_in(path, reader):
    data = path.read_bytes()
    marks = {"ris": rb"^(\xef\xbb\xbf)?TY  - ", "wos": rb"^ER\r?$", "ovid": rb"^ ?<\d+\.? ?>\r?$"}
    return len(re.findall(marks[reader], data, re.M))


def normal(text):
    text = unicodedata.normalize("NFKC", text or "").casefold()
    return re.sub(r"[\W_]+", "", text)


def mods_records(xml_bytes):
    if not xml_bytes.strip():
        return []
    root = ET.fromstring(xml_bytes.decode("utf-8-sig"))
    return root.findall(f"{MODS}mods")


def first(record, path):
    found = record.find(path)
    return found.text if found is not None and found.text else ""


def fields_of(mods):
    """What bibutils made of one record: the fields compared."""
    title_info = mods.find(f"{MODS}titleInfo")
    title = ""
    if title_info is not None:
        title = " ".join(t.text or "" for t in title_info if t.tag in (f"{MODS}title", f"{MODS}subTitle"))
    author = ""
    for name in mods.findall(f"{MODS}name"):
        role = first(name, f"{MODS}role/{MODS}roleTerm")
        if role in ("author", ""):
            author = first(name, f"{MODS}namePart[@type='family']") or first(name, f"{MODS}namePart")
            break
    year = ""
    for date in mods.iter():
        if date.tag in (f"{MODS}dateIssued", f"{MODS}date") and date.text:
            found = re.search(r"\d{4}", date.text)
            if found:
                year = found.group(0)
                break
    doi = ""
    for identifier in mods.iter(f"{MODS}identifier"):
        if identifier.get("type") == "doi" and identifier.text:
            doi = identifier.text
            break
    part = {"volume": "", "issue": "", "page": ""}
    for detail in mods.iter(f"{MODS}detail"):
        kind = detail.get("type")
        if kind in ("volume", "issue") and not part[kind]:
            part[kind] = first(detail, f"{MODS}number")
    for extent in mods.iter(f"{MODS}extent"):
        if not part["page"]:
            part["page"] = first(extent, f"{MODS}start")
    return {"title": title, "author": author, "year": year, "doi": doi, **part}


def run(args, data=None):
    done = subprocess.run(args, input=data, capture_output=True)
    return done.returncode, done.stdout, done.stderr


def convert(nuvoro, path, to):
    status, out, err = run([nuvoro, "--from", "auto", "--to", to, str(path), "-"])
    check(f"{path.name} to {to}", status == 0, err)
    return out


def readback(nuvoro, path, reader):
    expected = records_in(path, reader)
    ris = convert(nuvoro, path, "ris")
    bib = convert(nuvoro, path, "bibtex")
    table = convert(nuvoro, path, "table")
    ours = [fields_of(m) for m in mods_records(run(["ris2xml"], ris)[1])]
    # ris2xml drops a DOI whose registrant has five digits (10.11607/...):
    # the DOI is taken from the RIS record itself.
    for fields, record in zip(ours, ris.decode("utf-8-sig").split("ER  - \r\n")):
        found = re.search(r"^DO  - (.*)\r$", record, re.M)
        fields["doi"] = found.group(1) if found else ""

    check(f"{path.name}: ris2xml", len(ours) == expected, f"{len(ours)} records of {expected}")
    bibs = mods_records(run(["bib2xml"], bib)[1])
    check(f"{path.name}: bib2xml", len(bibs) == expected, f"{len(bibs)} records of {expected}")
    rows = list(csv.reader(table.decode("utf-8-sig").splitlines(keepends=True)))
    check(f"{path.name}: csv", len(rows) == expected + 1 and all(len(r) == len(rows[0]) for r in rows),
          f"{len(rows) - 1} rows of {expected}")
    titles = {normal(f["title"]) for f in ours}
    for i, row in enumerate(rows[1:]):
        check(f"{path.name}: row {i + 1} title", normal(row[2]) in titles, row[2][:60])
    for i, mods in enumerate(bibs):
        check(f"{path.name}: BibTeX record {i + 1} title", normal(fields_of(mods)["title"]) == normal(ours[i]["title"])
              if i < len(ours) else False, fields_of(mods)["title"][:60])
    return ours


def against_bibutils(path, tool, ours, differences):
    theirs = [fields_of(m) for m in mods_records(run([tool, str(path)])[1])]
    check(f"{path.name}: {tool} records", len(theirs) == len(ours), f"{len(theirs)} against our {len(ours)}")
    for i, (them, us) in enumerate(zip(theirs, ours)):
        for field in FIELDS:
            if not them[field] or normal(them[field]) == normal(us[field]):
                continue
            key = (path.name, i + 1, field)
            differences.append(f"{path.name} #{i + 1} {field}: bibutils {them[field]!r}, Nuvoro {us[field]!r}"
                               + (f" -- {KNOWN[key]}" if key in KNOWN else ""))
            check(f"{path.name} #{i + 1} {field}", key in KNOWN, f"bibutils {them[field]!r}, Nuvoro {us[field]!r}")


def main():
    nuvoro, realdata = sys.argv[1], Path(sys.argv[2])
    if not realdata.is_dir():
        print(f"FAIL: no real downloads at {realdata}")
        return 1
    differences = []
    groups = [("ris", "ris", "ris2xml"), ("ris/multi_database", "ris", "ris2xml"), ("wos", "wos", "isi2xml"),
              ("psyclit", "ovid", None)]
    files = 0
    for folder, reader, tool in groups:
        for path in sorted(p for p in (realdata / folder).iterdir() if p.is_file()):
            files += 1
            ours = readback(nuvoro, path, reader)
            if tool:
                against_bibutils(path, tool, ours, differences)
    check("every file", files >= 15, f"only {files}")
    for line in differences:
        print("differs:", line)
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
