"""nuvoro-convert's BibTeX read by BibTeX's own readers: biber (its tool
mode), bibtex with a small style of ours, and pybtex. A download with a
lone brace in every field, and one balanced pair, must give every entry to
each of them, with no error, and the title's text must come back whole.

usage: bibtex_readers_test.py NUVORO-CONVERT
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish  # noqa: E402

CONVERT = os.path.abspath(sys.argv[1])
BRACES = ["}", "{", "a } b", "{ open", "}{", "{pair}"]


def download():
    """One MEDLINE reference a brace text, in every field that BibTeX gets."""
    refs = []
    for n, text in enumerate(BRACES, 1):
        refs.append(
            f"PMID- {1000 + n}\nTI  - Title {text} end\nFAU - Smith{text}, John\nAU  - Smith J\n"
            f"CN  - Group {text}\nJT  - Journal {text}\nTA  - J {text}\nDP  - 2019 {text}\n"
            f"VI  - 1{text}\nIP  - 2{text}\nPG  - 3{text}-9\nLID - 10.1/x{text} [doi]\n"
            f"IS  - 1234-5678{text}\nLA  - eng{text}\nAB  - Abstract {text} end.\n"
            f"OT  - keyword {text}\nMH  - Heading {text}\nPL  - Place {text}\n")
    return "\n".join(refs)


PYBTEX = """
import sys
import pybtex.errors
from pybtex.database import parse_file
pybtex.errors.strict = True
data = parse_file(sys.argv[1], "bibtex")
for key, entry in data.entries.items():
    print(entry.fields["title"])
"""

BST = """ENTRY { title } {} {}
READ
FUNCTION {show} { title write$ newline$ }
ITERATE {show}
"""

def without_empty_groups(lines):
    return [line.replace("\\textbraceleft{}", "\\textbraceleft ").replace("\\textbraceright{}", "\\textbraceright ")
            for line in lines]


def python_with_pybtex():
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import pybtex"], capture_output=True).returncode == 0:
            return python
    return None


def main():
    work = tempfile.mkdtemp()
    os.chdir(work)
    with open("braces.med", "w") as f:
        f.write(download())
    done = subprocess.run([CONVERT, "-f", "medline", "-t", "bibtex", "braces.med", "braces.bib"],
                          capture_output=True, text=True)
    check(done.returncode == 0, f"nuvoro-convert: {done.returncode} {done.stderr}")
    entries = len(BRACES)
    # The title as TeX would print it, without the commands' empty groups.
    titles = [f"Title {t} end".replace("{", "\\textbraceleft ").replace("}", "\\textbraceright ")
              for t in BRACES]

    biber = subprocess.run(["biber", "--tool", "--output-file=biber.bib", "braces.bib"],
                           capture_output=True, text=True)
    check(biber.returncode == 0 and "ERROR" not in biber.stdout, f"biber: {biber.returncode} {biber.stdout}")
    if os.path.exists("biber.bib"):
        check(open("biber.bib").read().count("@") == entries, "biber lost entries")

    with open("mini.bst", "w") as f:
        f.write(BST)
    with open("braces.aux", "w") as f:
        f.write("\\citation{*}\n\\bibstyle{mini}\n\\bibdata{braces}\n")
    bibtex = subprocess.run(["bibtex", "braces"], capture_output=True, text=True)
    check(bibtex.returncode == 0 and "error" not in bibtex.stdout.lower(),
          f"bibtex: {bibtex.returncode} {bibtex.stdout}")
    if os.path.exists("braces.bbl"):
        shown = without_empty_groups(open("braces.bbl").read().splitlines())
        check(shown == titles, f"bibtex's titles: {shown}")

    python = python_with_pybtex()
    check(python is not None, "pybtex is not installed (scripts/deps.sh --tests installs it)")
    if python:
        read = subprocess.run([python, "-c", PYBTEX, "braces.bib"], capture_output=True, text=True)
        check(read.returncode == 0, f"pybtex: {read.stderr}")
        shown = without_empty_groups(read.stdout.splitlines())
        check(shown == titles, f"pybtex's titles: {shown}")

    return finish()


if __name__ == "__main__":
    sys.exit(main())
