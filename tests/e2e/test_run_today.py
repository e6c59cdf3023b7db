"""Today's downloads through the menus with "Detect automatically": a Scopus
RIS and a Web of Science file to each output. The panel names the database
detected and the file's records beside the references written; each output
holds nuvoro-convert's bytes.

The downloads are read from ../shared/realdata beside the checkout, as CI
has it; without it the test fails."""

import re
import subprocess
import sys
from pathlib import Path

import harness
import run_menu

DOWNLOADS = (
    ("ris/revtools_restoration_scopus.ris", "Detected: RIS (Scopus)", rb"^TY  - "),
    ("wos/revtools_restoration_WoS.ciw", "Detected: Web of Science", rb"^ER\r?$"),
)
OUTPUTS = ("csv", "medline", "ris", "bibtex", "table")


def main():
    realdata = Path(__file__).resolve().parents[2].parent / "shared" / "realdata"
    if not all((realdata / path).is_file() for path, _, _ in DOWNLOADS):
        print("FAIL: no real downloads in ../shared/realdata beside the checkout")
        return 1
    with run_menu.work_dir() as cwd:
        for path, _, _ in DOWNLOADS:
            (Path(cwd) / Path(path).name).write_bytes((realdata / path).read_bytes())
        with run_menu.start(cwd) as s:
            for path, said, mark in DOWNLOADS:
                name = Path(path).name
                records = len(re.findall(mark, (realdata / path).read_bytes(), re.M))
                for to in OUTPUTS:
                    output = "%s.%s" % (name, to)
                    run_menu.name_files(s, name, output)
                    run_menu.choose_formats(s, "auto", to)
                    run_menu.go(s)
                    line = run_menu.results(s)
                    screen = s.screen()
                    harness.check(line == "%d records, %d references written" % (records, records),
                                  "the records and references of " + output, screen)
                    harness.check(screen.text(17, 5, 44).rstrip() == said, "the database of " + output, screen)
                    run_menu.back_to_menu(s)
                    batch = subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "auto", "--to", to,
                                            name, "-"], cwd=cwd, capture_output=True, check=True)
                    got = run_menu.read(cwd, output)
                    assert got and got == batch.stdout, (output, len(got), len(batch.stdout))
            run_menu.quit(s)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
