"""A Scopus CSV export through the menus of the real program: chosen as a
spreadsheet table from the Input list, and found by Detect automatically,
it converts to RIS with nuvoro-convert's bytes, one reference a row, and
the panel names the database. The Input list, with the table and BibTeX in
it, fits on the screen under the pull-down.

The export is read from ../shared/realdata beside the checkout; without it
the test fails."""

import sys
from pathlib import Path

import harness
import run_menu

SCOPUS = Path(__file__).resolve().parents[2].parent / "shared" / "realdata" / "comma" / "bibliometrix_scopus_sample.csv"
ROWS = 8


def input_list(s):
    s.type("c")
    harness.pull_down_open(s, "Output ")
    s.type("i")
    screen = s.wait_for("Choose the format type")
    s.type("m")  # a choice that asks nothing more
    s.wait_gone("Choose the format type")
    run_menu.close_pull_down(s, "Output ")
    return screen


def main():
    if not SCOPUS.is_file():
        print("FAIL: no Scopus export in ../shared/realdata beside the checkout")
        return 1
    with run_menu.work_dir() as cwd:
        with run_menu.start(cwd) as s:
            screen = input_list(s)
            names = ["Comma-delimited", "BRS/Colleague", "ERIC", "MEDLINE", "PsycLit", "XML from EndNote", "NLM PubMed XML",
                     "RIS", "Ovid", "Web of Science", "Spreadsheet table", "LaTeX BibTeX", "Detect automatically"]
            top = screen.find("Comma-delimited")
            assert top is not None, screen
            for offset, name in enumerate(names):
                harness.check(screen.text(top[0] + offset, top[1], len(name)) == name, name, screen)
            harness.check(top[0] + len(names) < 25, "the list on the screen", screen)

            for fmt, said in (("table", None), ("auto", "Detected: table (Scopus)")):
                output = "scopus-%s.ris" % fmt
                run_menu.name_files(s, str(SCOPUS), output)
                run_menu.choose_formats(s, fmt, "ris")
                shown = s.screen()
                expected_name = "Spreadsheet table" if fmt == "table" else "Detect automatically"
                harness.check(shown.text(9, 20, 20) == expected_name.ljust(20), "the input type shown", shown)
                run_menu.go(s)
                line = run_menu.results(s)
                screen = s.screen()
                harness.check(line == "References read in from Input file = %d" % ROWS, "the count", screen)
                if said:
                    harness.check(screen.text(17, 5, len(said)) == said, "the database named", screen)
                run_menu.back_to_menu(s)
                expected = run_menu.convert(cwd, "table", "ris", str(SCOPUS), "batch-" + output)
                got = run_menu.read(cwd, output)
                assert got == expected, (fmt, len(got), len(expected))
                assert got.count(b"ER  - ") == ROWS, got.count(b"ER  - ")
                assert b"AU  - Liu, Fengyuan\r\n" in got, got[:400]
            run_menu.quit(s)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
