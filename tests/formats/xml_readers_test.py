"""The EndNote XML and PubMed XML readers over real downloads and fixtures,
checked with readers this project did not write.

usage: xml_readers_test.py NUVORO-CONVERT REALDATA-DIR FIXTURES-DIR

- every file of endnote_xml/, dedup/, pubmed_xml/ and the fixtures is
  detected as what it is and gives one reference per <record>,
  <PubmedArticle> or <PubmedBookArticle> (counted by Python's ElementTree);
- the RIS, BibTeX and table outputs read back (bibutils' ris2xml and
  bib2xml, Python's csv) to as many records, with the titles of the input;
- field by field against bibutils' own readers (endx2xml, med2xml): each
  title, first author, year, DOI, volume, issue and first page bibutils
  finds, Nuvoro writes the same, but for the differences listed in KNOWN,
  where bibutils is wrong;
- endnote_xml/reflib_blue-light.xml and ris/reflib_blue-light.ris, one
  library exported two ways, give the same titles, DOIs and years.
"""
import csv
import io
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

MODS = "{http://www.loc.gov/mods/v3}"
KINDS = {"endnote_xml": "EndNote XML", "dedup": "EndNote XML", "pubmed_xml": "PubMed XML"}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*args, data=None):
    return subprocess.run(args, input=data, capture_output=True, check=False)


def squeeze(text):
    return " ".join((text or "").split())


def input_records(path):
    """The references of the file as ElementTree elements."""
    root = ET.parse(path).getroot()
    if root.tag == "xml":
        return root.findall("./records/record")
    return [e for e in root if e.tag in ("PubmedArticle", "PubmedBookArticle")]


def input_title(record):
    if record.tag == "record":
        title = record.find("./titles/title")
        return squeeze("".join(title.itertext())) if title is not None else ""
    for path in (".//Article/ArticleTitle", ".//BookDocument/ArticleTitle", ".//Book/BookTitle"):
        found = record.find(path)
        if found is not None:
            return squeeze("".join(found.itertext()))
    return ""


def ris_records(text):
    """RIS as a list of {tag: [values]}."""
    records, current = [], None
    for line in text.replace("\r", "").split("\n"):
        match = re.match(r"^([A-Z][A-Z0-9])  - ?(.*)$", line)
        if not match:
            continue
        tag, value = match.groups()
        if tag == "TY":
            current = {}
        if current is None:
            continue
        if tag == "ER":
            records.append(current)
            current = None
        else:
            current.setdefault(tag, []).append(value)
    return records


def mods_records(xml_bytes):
    return ET.fromstring(xml_bytes.decode("utf-8-sig")).findall(MODS + "mods")


def mods_fields(mods):
    """What bibutils found: title, first author's family name, year, DOI, volume, issue, first page."""
    def text(element):
        return squeeze("".join(element.itertext())) if element is not None else ""

    title_info = mods.find(MODS + "titleInfo")
    title = text(title_info.find(MODS + "title")) if title_info is not None else ""
    subtitle = text(title_info.find(MODS + "subTitle")) if title_info is not None else ""
    if subtitle:  # bibutils splits a title at its colon or question mark
        title = (title, subtitle)
    family = ""
    for name in mods.findall(MODS + "name"):
        role = text(name.find(f"{MODS}role/{MODS}roleTerm"))
        if role in ("author", "") and name.get("type") == "personal":
            family = text(name.find(MODS + "namePart[@type='family']"))
            break
    year = text(mods.find(f".//{MODS}dateIssued"))[:4]
    doi = text(mods.find(f"{MODS}identifier[@type='doi']"))
    part = mods.find(f".//{MODS}part")
    volume = issue = page = ""
    if part is not None:
        volume = text(part.find(f"{MODS}detail[@type='volume']/{MODS}number"))
        issue = text(part.find(f"{MODS}detail[@type='issue']/{MODS}number"))
        page = text(part.find(f"{MODS}extent[@unit='page']/{MODS}start"))
    return {"title": title, "first author": family, "year": year, "doi": doi, "volume": volume,
            "issue": issue, "first page": page}


def untex(title):
    """Quotes and dashes folded to ASCII, as bib2xml reads the ASCII ones as
    typographic ones; and \\textbackslash, which bib2xml leaves as it stands."""
    if isinstance(title, tuple):
        return tuple(untex(part) for part in title)
    for typographic, plain in (("\u2019", "'"), ("\u2018", "'"), ("\u201d", '"'), ("\u201c", '"'),
                               ("\u2013", "--"), ("\\textbackslash", "\\")):
        title = title.replace(typographic, plain)
    return title


def same(expected, written):
    """Blanks of any kind alike; a title bibutils split in two is the two with what stood between."""
    if isinstance(expected, tuple):
        title, subtitle = (squeeze(part) for part in expected)
        written = squeeze(written)
        return written.startswith(title) and written.endswith(subtitle)
    return squeeze(expected) == squeeze(written)


def nuvoro_fields(ris):
    def first(tag):
        return (ris.get(tag) or [""])[0]

    title = first("TI") or first("T1") or first("BT")
    author = first("AU") or first("A1")
    return {"title": title, "first author": author.split(",")[0].strip(), "year": first("PY")[:4],
            "doi": first("DO"), "volume": first("VL"), "issue": first("IS"), "first page": first("SP")}


# (file, record number, field): why bibutils' value is not the one Nuvoro writes.
KNOWN = {
    # The file's first author is a single name, "Ramlingareddy,": bibutils drops it.
    ("dedupe-sweep_copper.xml", 383, "first author"): "bibutils drops a one-word name",
    # "38, 40": two pages, no range; bibutils keeps "38," with its comma, Nuvoro the whole.
    ("dedupe-sweep_copper.xml", 201, "first page"): "neither splits a list of pages",
    # <i>TERT</i> inside the title: bibutils loses the text of the markup.
    ("biopython_pubmed4.xml", 1, "title"): "bibutils drops inline markup",
    # '"Blood Relationship"' in the title: bibutils cuts the text at the quote.
    ("biopython_pubmed6.xml", 1, "title"): "bibutils cuts at a quote",
}
# Files of which bibutils reads fewer articles than the file holds (its
# second PubmedArticle is lost): compared by title where it has them.
FEWER = {"biopython_pubmed1.xml", "biopython_pubmed2.xml"}


def compare_with_bibutils(path, reader, ris):
    made = run(reader, str(path))
    check(made.returncode == 0, f"{reader} failed on {path}")
    theirs = mods_records(made.stdout)
    pairs = list(zip(theirs, ris))
    if path.name in FEWER:
        check(len(theirs) < len(ris), f"{path}: bibutils now reads {len(theirs)} of {len(ris)}")
        pairs = [(m, next((r for r in ris if same(mods_fields(m)["title"], nuvoro_fields(r)["title"])), {}))
                 for m in theirs]
    else:
        check(len(theirs) == len(ris), f"{path}: bibutils {len(theirs)} records, Nuvoro {len(ris)}")
    for number, (mods, record) in enumerate(pairs, 1):
        expected, written = mods_fields(mods), nuvoro_fields(record)
        for field, value in expected.items():
            if value and not same(value, written[field]) and (path.name, number, field) not in KNOWN:
                failures.append(f"{path.name} #{number} {field}: bibutils {value!r}, Nuvoro {written[field]!r}")


def check_file(converter, path, kind, bibutils_reader):
    records = input_records(path)
    titles = [input_title(r) for r in records]
    outputs = {}
    for to in ("ris", "bibtex", "table"):
        done = run(converter, "--from", "auto", "--to", to, str(path), "-")
        check(done.returncode == 0, f"{path} to {to}: exit {done.returncode} {done.stderr!r}")
        check(f"input detected as {kind}".encode() in done.stderr, f"{path}: not detected as {kind}: {done.stderr!r}")
        outputs[to] = done.stdout
    ris = ris_records(outputs["ris"].decode("utf-8"))
    check(len(ris) == len(records), f"{path}: {len(records)} records, {len(ris)} in the RIS")
    for reader, to in (("ris2xml", "ris"), ("bib2xml", "bibtex")):
        back = mods_records(run(reader, data=outputs[to]).stdout)
        check(len(back) == len(records), f"{path}: {reader} reads {len(back)} of {len(records)}")
        back_titles = [mods_fields(m)["title"] for m in back]
        if to == "bibtex":
            back_titles = [untex(t) for t in back_titles]
        plain = [untex(t) for t in titles] if to == "bibtex" else titles
        check(all(same(b, t) for b, t in zip(back_titles, plain)), f"{path}: titles read back by {reader} differ")
    rows = list(csv.reader(io.StringIO(outputs["table"].decode("utf-8"))))
    check(len(rows) == len(records) + 1, f"{path}: {len(rows) - 1} table rows for {len(records)}")
    check(all(same(row[2], t) for row, t in zip(rows[1:], titles)), f"{path}: the table's titles differ")
    if bibutils_reader:
        compare_with_bibutils(path, bibutils_reader, ris)
    return ris


def same_library(converter, xml_path, ris_path):
    """The EndNote XML export against the RIS export's own TI, DO and PY lines."""
    ours = ris_records(run(converter, "--from", "endnote-xml", "--to", "ris", str(xml_path), "-").stdout.decode())
    theirs = ris_records(ris_path.read_bytes().decode("utf-8-sig"))
    check(len(ours) == len(theirs) == 102, f"blue light: {len(ours)} and {len(theirs)} references")

    def key(record, tags):
        return next((squeeze(record[t][0]) for t in tags if t in record), "")

    for number, (a, b) in enumerate(zip(ours, theirs), 1):
        for field, tags in (("title", ("TI", "T1")), ("DOI", ("DO",)), ("year", ("PY", "Y1"))):
            mine, other = key(a, tags), key(b, tags)
            if field == "year":
                mine, other = mine[:4], other[:4]
            check(mine == other, f"blue light #{number} {field}: XML {mine!r}, RIS {other!r}")


def main():
    converter, realdata, fixtures = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    if not realdata.is_dir():
        print(f"no folder of real downloads at {realdata}")
        return 1
    checked = 0
    for folder, kind in KINDS.items():
        reader = "endx2xml" if kind == "EndNote XML" else "med2xml"
        for path in sorted((realdata / folder).glob("*.xml")):
            check_file(converter, path, kind, reader)
            checked += 1
    for path, kind in ((fixtures / "endnote_crs.xml", "EndNote XML"), (fixtures / "pubmed_book.xml", "PubMed XML")):
        check_file(converter, path, kind, None)
        checked += 1
    same_library(converter, realdata / "endnote_xml/reflib_blue-light.xml", realdata / "ris/reflib_blue-light.ris")
    for line in failures:
        print(line)
    print(f"{checked} files, {len(failures)} failed checks")
    return 1 if failures or checked < 10 else 0


if __name__ == "__main__":
    sys.exit(main())
