"""Real downloads converted through the menus to RIS, BibTeX and the
spreadsheet table give nuvoro-convert's bytes; the main screen names the
chosen output; F5 appends to a table without a second header; Esc stops a
long run and keeps every row finished so far.

The downloads are read from ../shared/realdata beside the checkout, as CI
has it; without it the test fails."""

import sys
from pathlib import Path

import run_menu

DOWNLOADS = ("p1mortho_citations.nbib", "synthesisr_PubMed_example.txt")
NAMES = {"ris": "RIS", "bibtex": "BibTeX", "table": "Spreadsheet table"}
HEADER = b"Type,Authors,Title,"
REFERENCES = 300000


def realdata():
    checkout = Path(__file__).resolve().parents[2]
    folder = checkout.parent / "shared" / "realdata" / "medline"
    return folder if all((folder / name).is_file() for name in DOWNLOADS) else None


def references_in(path):
    return sum(1 for line in path.read_bytes().split(b"\n") if line.startswith(b"PMID- "))


def converted(s, expected_count):
    line = run_menu.results(s)
    assert line == "References read in from Input file = %d" % expected_count, line
    run_menu.back_to_menu(s)


def stop_a_long_table(s, cwd):
    run_menu.write(cwd, "big.med", run_menu.medline_references(REFERENCES))
    run_menu.name_files(s, "big.med", "part.csv")
    run_menu.go(s)
    s.wait_for("Number of references read:", timeout=60)
    s.key("Escape")
    s.wait_for("Terminate input? (y/n) n")
    s.type("y")
    line = run_menu.results(s)
    count = int(line.rsplit(" ", 1)[1])
    assert 0 < count < REFERENCES, line
    run_menu.back_to_menu(s)
    whole = run_menu.convert(cwd, "medline", "table", "big.med", "whole.csv").split(b"\r\n")
    part = run_menu.read(cwd, "part.csv").split(b"\r\n")
    assert part[-1] == b"", part[-1]
    assert part[:-1] == whole[:count + 1], (len(part) - 2, count)


def main():
    folder = realdata()
    if folder is None:
        print("FAIL: no real downloads in ../shared/realdata beside the checkout")
        return 1
    with run_menu.work_dir() as cwd:
        with run_menu.start(cwd) as s:
            for download in DOWNLOADS:
                path = folder / download
                count = references_in(path)
                for fmt, name in NAMES.items():
                    output = "%s.%s" % (download, fmt)
                    run_menu.name_files(s, str(path), output)
                    run_menu.choose_formats(s, "medline", fmt)
                    shown = s.screen()
                    assert shown.text(12, 20, 20) == name.ljust(20), shown
                    run_menu.go(s)
                    converted(s, count)
                    expected = run_menu.convert(cwd, "medline", fmt, str(path), "batch-" + output)
                    got = run_menu.read(cwd, output)
                    assert got == expected, (download, fmt, len(got), len(expected))
                    assert got.count(b"\r\n") > count, (download, fmt)

            # F5 onto the table just written: the new rows follow without
            # a second header, as nuvoro-convert --append writes them.
            table = "%s.table" % DOWNLOADS[-1]
            path = str(folder / DOWNLOADS[-1])
            run_menu.go(s)
            s.wait_for("This file already exists.")
            s.key("F5")
            converted(s, references_in(folder / DOWNLOADS[-1]))
            run_menu.convert(cwd, "medline", "table", path, "batch-" + table, append=True)
            got = run_menu.read(cwd, table)
            assert got == run_menu.read(cwd, "batch-" + table), (len(got),)
            assert got.startswith(HEADER) and got.count(HEADER) == 1, got[:80]

            stop_a_long_table(s, cwd)
            run_menu.quit(s)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
