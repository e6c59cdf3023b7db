"""Reads nuvoro-convert's RIS, BibTeX and table outputs back with readers
this project did not write.

usage: readback_test.py NUVORO-CONVERT DOWNLOAD-OR-FOLDER...

Each download is a MEDLINE-tagged file; a folder stands for the files of its
medline/ and eric/ folders (a folder of real downloads). A folder that is missing skips
the test with a message. Each download goes through nuvoro-convert to RIS,
BibTeX and the table; bibutils' ris2xml and bib2xml turn the first two into
MODS, Python's csv module reads the third; pybtex and biber read the BibTeX
too, with no error, and take every compound surname whole. Each output must hold one record
per reference with the titles and first authors of the input, and every
PMID, DOI, abstract, full author name, keyword (OT) and MeSH heading (MH) of
the input, the month and day of its date (DP), every original title (TT),
investigator (FIR, or IR without them), ORCID (AUID), grant (GR), substance
(RN), statement of interests (COIS), copyright (CI) and place (PL), and be
valid UTF-8 whatever the input's encoding.
"""
import csv
import json
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

MODS = "{http://www.loc.gov/mods/v3}"
COLUMNS = 35
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]


def encoding_of(path):
    """UTF-8 when the file is valid UTF-8, else Latin-1 (every byte a character)."""
    try:
        path.read_bytes().decode("utf-8")
        return "utf-8"
    except UnicodeDecodeError:
        return "latin-1"


# A block of lines between blank lines is a reference when one of its lines
# begins with a tag the MEDLINE reader knows; the other blocks (a note
# between references, say) are none.
READER_TAGS = ("AU ", "TI ", "SO ", "MH ")


def read_references(path):
    """The references of a MEDLINE file as lists of (tag, text), continuations joined."""
    references, current, known = [], [], False
    for raw in path.read_bytes().decode(encoding_of(path)).replace("\r", "").split("\x1a")[0].split("\n"):
        line = raw.rstrip(" \t")
        if not line:
            if current and known:
                references.append(current)
            current, known = [], False
        elif line.startswith("   "):
            if current:
                tag, text = current[-1]
                joined = line.lstrip(" ")
                current[-1] = (tag, f"{text} {joined}" if text else joined)
        elif len(line) >= 5 and line[4] == "-":
            current.append((line[:4].strip(), line[5:].lstrip(" ")))
        else:
            current.append((line.split(" ")[0], ""))
        known = known or line.startswith(READER_TAGS)
    if current and known:
        references.append(current)
    return references


def values(reference, *tags):
    return [text for tag, text in reference if tag in tags and text]


def expected(reference):
    """What every output must carry of one reference."""
    # Several title lines make one title, as the reference managers join them.
    title = " ".join(values(reference, "TI")) or (values(reference, "BTI") or [""])[0]
    full = any(tag == "FAU" for tag, _ in reference)
    names = values(reference, "FAU", "CN") if full else values(reference, "AU", "CN")
    dois = [t[: -len("[doi]")].strip() for t in values(reference, "LID", "AID") if t.endswith("[doi]")]
    return {
        "title": title,
        "first_author": names[0].split(",")[0].split(" ")[0] if names else "",
        "pmid": values(reference, "PMID"),
        "doi": dois,
        "abstract": values(reference, "AB"),
        "fau": values(reference, "FAU"),
        "ot": values(reference, "OT"),
        # Older downloads hold several headings in one MH line, between semicolons.
        "mh": [h.strip() for t in values(reference, "MH") for h in t.split(";") if h.strip()],
        "date": date_of((values(reference, "DP") or [""])[0]),
        "Original Title": values(reference, "TT")[:1],
        "Investigators": values(reference, "FIR") or [", ".join(n.rsplit(" ", 1)) for n in values(reference, "IR")],
        "ORCID": values(reference, "AUID"),
        "Grants": values(reference, "GR"),
        "Substances": values(reference, "RN"),
        "Conflict of Interest": values(reference, "COIS"),
        "Copyright": values(reference, "CI"),
        "Place": values(reference, "PL")[:1],
    }


def date_of(text):
    """(year, month, day) of a DP text, as far as it goes: "1993 Oct 8" is ("1993", 10, 8),
    "Apr 2019" ("2019", 4, 0)."""
    year, month, day = None, 0, 0
    for word in re.split(r"[ ,-]", text):
        if re.fullmatch(r"\d{4}", word) and not year:
            year = word
        elif re.fullmatch(r"\d{1,2}", word) and month and not day:
            day = int(word)
        elif len(word) >= 3 and not month and word[:3].lower() in MONTHS:
            month = MONTHS.index(word[:3].lower()) + 1
    return (year, month, day if 1 <= day <= 31 else 0) if year else None


CONTENT = ("Original Title", "Investigators", "ORCID", "Grants", "Substances", "Conflict of Interest", "Copyright",
           "Place")


def letters(text):
    return re.sub(r"[^0-9a-z]", "", text.lower())


def mods_records(xml_text):
    root = ET.fromstring(xml_text)
    records = []
    for mods in root.findall(f"{MODS}mods"):
        info = mods.find(f"{MODS}titleInfo")
        title = " ".join(e.text or "" for e in info) if info is not None else ""
        name = mods.find(f"{MODS}name")
        author = " ".join(p.text or "" for p in name.findall(f"{MODS}namePart")) if name is not None else ""
        records.append((title, author))
    return records


def tex_escaped(text):
    specials = {"~": "\\textasciitilde{}", "^": "\\textasciicircum{}", "\\": "\\textbackslash{}",
                "{": "\\textbraceleft{}", "}": "\\textbraceright{}"}
    return "".join(specials.get(c, "\\" + c if c in "#$%&_" else c) for c in text)


def bibtex_name(name):
    """A full name as the BibTeX author list holds it: a surname of several words that begins
    with no lower-case particle in braces, so that no reader takes a von part of it."""
    surname, _, given = name.partition(",")
    if " " in surname and not surname[0].islower():
        return f"{{{tex_escaped(surname)}}},{tex_escaped(given)}"
    return tex_escaped(name)


# pybtex comes with the system's Python; the one running this test may lack it.
try:
    import pybtex  # noqa: F401
    PYBTEX_PYTHON = sys.executable
except ImportError:
    PYBTEX_PYTHON = "/usr/bin/python3"
PYBTEX_READ = """
import json, sys
from pybtex.database import parse_file
entries = parse_file(sys.argv[1], bib_format="bibtex").entries.values()
print(json.dumps([[[" ".join(p.prelast_names), " ".join(p.last_names)] for p in e.persons.get("author", [])]
                  for e in entries]))
"""


def check_bibtex_readers(name, output, wanted):
    result = subprocess.run([PYBTEX_PYTHON, "-c", PYBTEX_READ, str(output)], capture_output=True, text=True)
    check(result.returncode == 0, f"{name} bibtex: pybtex failed: {result.stderr[-300:]!r}")
    if result.returncode == 0:
        for number, (authors, want) in enumerate(zip(json.loads(result.stdout), wanted), 1):
            braced = [bibtex_name(v).partition(",")[0] for v in want["fau"] if bibtex_name(v).startswith("{")]
            split = [surname for surname in braced if ["", surname] not in authors]
            check(not split, f"{name} bibtex #{number}: pybtex does not take {split[:2]} whole")
    biber = subprocess.run(["biber", "--tool", "--output-file", output.name + ".biber", output.name],
                           capture_output=True, text=True, cwd=output.parent)
    errors = [line for line in biber.stdout.splitlines() if line.startswith(("ERROR", "WARN"))]
    check(biber.returncode == 0 and not errors, f"{name} bibtex: biber {biber.returncode} {errors[:2]}")


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def check_mods(name, kind, output, wanted):
    converter = {"ris": "ris2xml", "bibtex": "bib2xml"}[kind]
    result = subprocess.run([converter, "-i", "utf8", str(output)], capture_output=True)
    check(result.returncode == 0, f"{name} {kind}: {converter} failed: {result.stderr[-300:]!r}")
    records = mods_records(result.stdout.decode("utf-8"))
    check(len(records) == len(wanted), f"{name} {kind}: {len(records)} MODS records for {len(wanted)} references")
    for number, ((title, author), want) in enumerate(zip(records, wanted), 1):
        # bibutils takes the part after a colon of an original title (RIS TT) as the title's subtitle.
        same = letters(title).startswith if want["Original Title"] else letters(title).__eq__
        check(same(letters(want["title"])), f"{name} {kind} #{number}: title {title!r}")
        check(letters(want["first_author"]) in letters(author), f"{name} {kind} #{number}: author {author!r}")


def check_carried(name, kind, text, wanted):
    entries = text.split("\r\n@")
    for number, want in enumerate(wanted, 1):
        if kind == "ris":
            lines = set(text.split("\r\n"))
            needed = [f"AN  - {v}" for v in want["pmid"]] + [f"DO  - {v}" for v in want["doi"]]
            needed += [f"AB  - {v}" for v in want["abstract"]] + [f"AU  - {v}" for v in want["fau"]]
            needed += [f"KW  - {v}" for v in want["ot"] + want["mh"]]
            year, month, day = want["date"] or ("", 0, 0)
            if month:
                needed.append(f"DA  - {year}/{month:02}/{f'{day:02}' if day else ''}/")
            missing = [n for n in needed if n not in lines]
        else:
            values = want["pmid"] + want["doi"] + want["abstract"] + want["ot"] + want["mh"]
            missing = [v for v in values if tex_escaped(v) not in text]
            missing += [v for v in want["fau"] if bibtex_name(v) not in entries[number - 1]]
            year, month, day = want["date"] or ("", 0, 0)
            if month:
                missing += [f for f in [f"month = {MONTHS[month - 1]},"] + [f"day = {{{day}}}"] * bool(day)
                            if f not in entries[number - 1]]
        check(not missing, f"{name} {kind} #{number}: missing {missing[:3]}")


def check_table(name, output, wanted):
    with open(output, newline="", encoding="utf-8") as table:
        rows = list(csv.reader(table))
    check(len(rows) == len(wanted) + 1, f"{name} table: {len(rows) - 1} rows for {len(wanted)} references")
    check(rows and len(rows[0]) == COLUMNS, f"{name} table: header of {len(rows[0]) if rows else 0} columns")
    header = rows[0]
    for number, (row, want) in enumerate(zip(rows[1:], wanted), 1):
        check(len(row) == COLUMNS, f"{name} table #{number}: {len(row)} columns")
        cell = dict(zip(header, row))
        split = lambda column: cell.get(column, "").split("; ")
        check(letters(cell.get("Title", "")) == letters(want["title"]), f"{name} table #{number}: title")
        check(all(v == cell.get("PMID") for v in want["pmid"]), f"{name} table #{number}: PMID")
        check(all(v == cell.get("DOI") for v in want["doi"]), f"{name} table #{number}: DOI")
        check(all(v in cell.get("Abstract", "") for v in want["abstract"]), f"{name} table #{number}: abstract")
        check(all(v in split("Authors") for v in want["fau"]), f"{name} table #{number}: authors")
        check(all(v in split("Keywords") for v in want["ot"]), f"{name} table #{number}: keywords")
        check(all(v in split("MeSH Terms") for v in want["mh"]), f"{name} table #{number}: MeSH terms")
        # Without a DP line the date is the year the source line gives.
        year, month, day = want["date"] or (cell.get("Year", ""), 0, 0)
        date = year + (f"-{month:02}" if month else "") + (f"-{day:02}" if day else "")
        check(cell.get("Date") == date, f"{name} table #{number}: date {cell.get('Date')!r} for {date!r}")
        for column in CONTENT:
            missing = [v for v in want[column] if v not in cell.get(column, "")]
            check(not missing, f"{name} table #{number}: {column} misses {missing[:2]}")


def downloads_of(arguments):
    downloads = []
    for argument in map(Path, arguments):
        if argument.is_dir():
            for folder in ("medline", "eric"):
                downloads += sorted(p for p in (argument / folder).iterdir() if p.is_file())
        elif argument.exists():
            downloads.append(argument)
    return downloads


def main():
    converter, downloads = sys.argv[1], downloads_of(sys.argv[2:])
    if not downloads:
        print(f"FAIL: no MEDLINE download in {' '.join(sys.argv[2:]) or '(no folder of real downloads)'}")
        return 1
    with tempfile.TemporaryDirectory() as work:
        for download in downloads:
            wanted = [expected(r) for r in read_references(download)]
            encoding = encoding_of(download)
            for kind in ("ris", "bibtex", "table"):
                output = Path(work) / f"{download.name}.{kind}"
                result = subprocess.run([converter, "--from", "medline", "--to", kind, "--replace",
                                         str(download), str(output)], capture_output=True)
                check(result.returncode == 0, f"{download.name} {kind}: nuvoro-convert failed: {result.stderr!r}")
                count = f"nuvoro-convert: {len(wanted)} reference{'' if len(wanted) == 1 else 's'} converted"
                check(count in result.stderr.decode(errors="replace"),
                      f"{download.name} {kind}: {result.stderr!r} for {len(wanted)} references")
                data = output.read_bytes()
                try:
                    data.decode("utf-8")
                except UnicodeDecodeError as error:
                    check(False, f"{download.name} {kind}: not UTF-8: {error}")
                    continue
                if kind == "table":
                    check_table(download.name, output, wanted)
                    continue
                check_mods(download.name, kind, output, wanted)
                check_carried(download.name, kind, data.decode("utf-8"), wanted)
                if kind == "bibtex":
                    check_bibtex_readers(download.name, output, wanted)
    for failure in failures[:40]:
        print(failure)
    print(f"{len(downloads)} downloads, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
