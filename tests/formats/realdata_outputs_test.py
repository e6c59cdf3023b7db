"""Every real download beside the checkout, read as each input format and
detected, into RIS, BibTeX and the table. Each run must end as a run ends
(0 converted, 3 nothing recognised), and nothing may be said of a fault: in
the build with AddressSanitizer and UndefinedBehaviorSanitizer any of theirs
ends the run, so that this test keeps the full outputs clean over the real
data.

usage: realdata_outputs_test.py NUVORO-CONVERT FOLDER
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish  # noqa: E402

FORMATS = ("csv", "brs", "eric", "medline", "psyclit", "auto")
OUTPUTS = ("ris", "bibtex", "table")


def main():
    converter, folder = sys.argv[1], Path(sys.argv[2]) if len(sys.argv) > 2 else None
    if folder is None or not folder.is_dir():
        print(f"FAIL: no folder of real downloads ({folder})")
        return 1
    downloads = sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix != ".md")
    with tempfile.TemporaryDirectory() as work:
        def convert(job):
            number, (download, source, output) = job
            result = subprocess.run([converter, "--from", source, "--to", output, "--quiet", str(download),
                                     str(Path(work) / f"{number}.out")], capture_output=True)
            said = result.stderr.decode(errors="replace")
            if result.returncode not in (0, 3) or "runtime error" in said or "Sanitizer" in said:
                return f"{download.name} --from {source} --to {output}: status {result.returncode}: {said[-400:]}"
            return None

        jobs = [(d, s, o) for d in downloads for s in FORMATS for o in OUTPUTS]
        with ThreadPoolExecutor(max_workers=8) as pool:
            for failure in pool.map(convert, enumerate(jobs)):
                check(failure is None, failure)
    print(f"{len(jobs)} runs")
    return finish()


if __name__ == "__main__":
    sys.exit(main())
