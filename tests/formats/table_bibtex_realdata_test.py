"""The real header-row tables and BibTeX files, read by nuvoro-convert and by
readers this project did not write.

usage: table_bibtex_realdata_test.py NUVORO-CONVERT REALDATA-FOLDER [FIXTURES]

- comma/: each table is detected as one, gives as many references as
  Python's csv module finds rows, and each title of a row in the RIS.
- bibtex/: each file is detected as BibTeX, gives one reference per entry,
  and every title, first author, year, DOI, volume, issue and first page
  that bibutils' bib2xml finds, Nuvoro writes the same; Nuvoro's BibTeX of
  it reads back to the same BibTeX.
- medline/: each download to BibTeX and back from BibTeX to RIS gives the
  RIS of the download in its titles, authors, DOIs, PMIDs, years and pages.
The fixtures' BibTeX files, when given, are held to the same as bibtex/, and
their UTF-16 Web of Science table is detected as one. A missing folder fails
the test.
"""
import csv
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

MODS = "{http://www.loc.gov/mods/v3}"


def convert(program, source, target, path, out):
    result = subprocess.run([program, "--replace", "--from", source, "--to", target, str(path), str(out)],
                            capture_output=True, text=True)
    assert result.returncode == 0, f"{path}: {result.stderr}"
    return result.stderr


def ris_records(text):
    records, current = [], []
    for line in text.replace("\r", "").split("\n"):
        if line.startswith("ER  -"):
            records.append(current)
            current = []
        elif len(line) >= 6 and line[2:6] == "  - ":
            current.append((line[:2], line[6:]))
    return records


def ris_values(record, tag):
    return [text for t, text in record if t == tag]


def csv_rows(path):
    text = path.read_bytes().decode("utf-8-sig")
    header = text.split("\n", 1)[0]
    rows = list(csv.reader(text.splitlines(keepends=True), delimiter="\t" if header.count("\t") > header.count(",") else ","))
    return rows[0], [row for row in rows[1:] if any(cell.strip() for cell in row)]


def check_tables(program, folder, work, failures):
    files = sorted(folder.glob("*"))
    assert files, f"{folder}: no tables"
    for path in files:
        header, rows = csv_rows(path)
        said = convert(program, "auto", "ris", path, work / "out.ris")
        if "input detected as table" not in said:
            failures.append(f"{path.name}: {said.strip()}")
        records = ris_records((work / "out.ris").read_text(encoding="utf-8"))
        if len(records) != len(rows):
            failures.append(f"{path.name}: {len(records)} references, csv finds {len(rows)} rows")
            continue
        names = [re.sub(r"[^a-z]", "", name.lower()) for name in header]
        # Each column that csv finds under a known name, and the RIS line it makes.
        columns = {tag: next((names.index(n) for n in wanted if n in names), None)
                   for tag, wanted in (("TI", ("title", "ti")), ("PY", ("year", "publicationyear")),
                                       ("DO", ("doi", "do")), ("VL", ("volume", "vl")))}
        for row, record in zip(rows, records):
            for tag, column in columns.items():
                cell = row[column].strip() if column is not None and column < len(row) else ""
                cell = cell.removeprefix("https://doi.org/")
                if cell and cell != "NA" and ris_values(record, tag) != [cell]:
                    failures.append(f"{path.name}: {tag} {cell!r} written as {ris_values(record, tag)}")


def mods_facts(mods):
    """What bibutils read of one reference."""
    def first(path):
        found = mods.find(path)
        return found.text.strip() if found is not None and found.text else ""
    title = first(f"{MODS}titleInfo/{MODS}title")
    sub = first(f"{MODS}titleInfo/{MODS}subTitle")
    authors = [n for n in mods.findall(f"{MODS}name") if n.findtext(f"{MODS}role/{MODS}roleTerm") == "author"]
    family = (authors[0].findtext(f"{MODS}namePart[@type='family']") or authors[0].findtext(f"{MODS}namePart")
              if authors else "")
    year = next((e.text[:4] for e in mods.iter() if e.tag in (f"{MODS}dateIssued", f"{MODS}date") and e.text), "")
    # bib2xml leaves TeX's escaped underscore in a DOI: "10.1000/j\\_1999".
    doi = next((e.text.replace("\\_", "_") for e in mods.iter(f"{MODS}identifier") if e.get("type") == "doi"), "")
    detail = {e.get("type"): e.findtext(f"{MODS}number") for e in mods.iter(f"{MODS}detail")}
    start = next((e.findtext(f"{MODS}start") for e in mods.iter(f"{MODS}extent") if e.get("unit") == "page"), "")
    return {"title": f"{title}: {sub}" if sub else title, "first_author": family, "year": year, "doi": doi,
            "volume": detail.get("volume") or "", "issue": detail.get("issue") or "", "first_page": start or ""}


def ris_facts(record):
    def one(tag):
        found = ris_values(record, tag)
        return found[0] if found else ""
    return {"title": one("TI"), "first_author": one("AU").split(",")[0], "year": one("PY"), "doi": one("DO"),
            "volume": one("VL"), "issue": one("IS"), "first_page": one("SP")}


def check_bibtex(program, folder, work, failures):
    files = sorted(folder.glob("*.bib"))
    assert files, f"{folder}: no BibTeX files"
    for path in files:
        text = path.read_text(encoding="utf-8")
        entries = len(re.findall(r"^\s*@(?!string|comment|preamble)[a-z]+\s*[{(]", text, re.I | re.M))
        said = convert(program, "auto", "ris", path, work / "out.ris")
        if "input detected as BibTeX" not in said:
            failures.append(f"{path.name}: {said.strip()}")
        records = ris_records((work / "out.ris").read_text(encoding="utf-8"))
        if len(records) != entries:
            failures.append(f"{path.name}: {len(records)} references of {entries} entries")
        mods = ET.fromstring(subprocess.run(["bib2xml", str(path)], capture_output=True, check=True).stdout)
        # bib2xml makes a reference of an @preamble, one without a title.
        theirs = [m for m in mods.findall(f"{MODS}mods") if m.findtext(f"{MODS}titleInfo/{MODS}title")]
        for number, (them, ours) in enumerate(zip(theirs, records), 1):
            expected, got = mods_facts(them), ris_facts(ours)
            for fact, value in expected.items():
                if value and got[fact] != value:
                    failures.append(f"{path.name} #{number}: {fact} {value!r} (bib2xml), {got[fact]!r} (Nuvoro)")
        convert(program, "bibtex", "bibtex", path, work / "a.bib")
        convert(program, "bibtex", "bibtex", work / "a.bib", work / "b.bib")
        if (work / "a.bib").read_bytes() != (work / "b.bib").read_bytes():
            failures.append(f"{path.name}: Nuvoro's BibTeX does not read back to the same BibTeX")


ROUND_TRIP_TAGS = ("TI", "AU", "DO", "AN", "PY", "SP", "EP")


def check_round_trip(program, folder, work, failures):
    files = sorted(folder.glob("*"))
    assert files, f"{folder}: no MEDLINE downloads"
    for path in files:
        convert(program, "medline", "ris", path, work / "direct.ris")
        convert(program, "medline", "bibtex", path, work / "via.bib")
        convert(program, "bibtex", "ris", work / "via.bib", work / "back.ris")
        direct = ris_records((work / "direct.ris").read_text(encoding="utf-8", errors="replace"))
        back = ris_records((work / "back.ris").read_text(encoding="utf-8", errors="replace"))
        if len(direct) != len(back):
            failures.append(f"{path.name}: {len(direct)} references, {len(back)} after BibTeX")
            continue
        for number, (one, two) in enumerate(zip(direct, back), 1):
            for tag in ROUND_TRIP_TAGS:
                if ris_values(one, tag) != ris_values(two, tag):
                    failures.append(f"{path.name} #{number} {tag}: {ris_values(one, tag)} became {ris_values(two, tag)}")


def main():
    program, root = sys.argv[1], Path(sys.argv[2])
    assert root.is_dir(), f"{root}: no real downloads beside the checkout"
    failures = []
    with tempfile.TemporaryDirectory() as work:
        check_tables(program, root / "comma", Path(work), failures)
        check_bibtex(program, root / "bibtex", Path(work), failures)
        check_round_trip(program, root / "medline", Path(work), failures)
        if len(sys.argv) > 3:
            fixtures = Path(sys.argv[3])
            check_bibtex(program, fixtures / "bibtex", Path(work), failures)
            said = convert(program, "auto", "ris", fixtures / "wos_tab_delimited_utf16.txt", Path(work) / "wos.ris")
            if said != "nuvoro-convert: input detected as table (Web of Science)\nnuvoro-convert: 2 references converted\n":
                failures.append(f"the UTF-16 Web of Science table: {said!r}")
    for failure in failures:
        print(failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
