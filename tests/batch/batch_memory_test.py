#!/usr/bin/env python3
"""nuvoro-convert with little memory: a reference of tens of megabytes in
one word converts into every full-record output with at most about twice
its size of address space, whole, with a short BibTeX key; with less than
that, the run ends with "out of memory" and status 1, the references before
it written, none after it.

Usage: batch_memory_test.py PATH-TO-nuvoro-convert
A build with AddressSanitizer cannot run under a limit of address space:
the test then says so and is skipped.
"""
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, finish  # noqa: E402

CONVERT = os.path.abspath(sys.argv[1])
MIB = 1 << 20
WORD = 60 * MIB
# Twice the reference, and room for the program itself.
LIMIT = 2 * WORD + 40 * MIB

def run(args, limit):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    try:
        done = subprocess.run([CONVERT] + args, capture_output=True, preexec_fn=limited, timeout=60)
    except subprocess.TimeoutExpired:
        return None, "still running after 60 s"
    return done.returncode, done.stderr.decode()


def main():
    os.chdir(tempfile.mkdtemp())
    with open("tiny.med", "wb") as f:
        f.write(b"TI  - x\n")
    if run(["-f", "medline", "-t", "ris", "tiny.med", "/dev/null"], LIMIT)[0] != 0:
        print("skipped: this nuvoro-convert cannot start under a limit of address space (AddressSanitizer?)")
        return 77
    with open("word.med", "wb") as f:
        f.write(b"PMID- 1\nTI  - " + b"w" * WORD + b"\nAU  - Smith J\nDP  - 2019\n\nPMID- 2\nTI  - Small\n")
    for to in ("ris", "bibtex", "table"):
        status, err = run(["-f", "medline", "-t", to, "--replace", "word.med", "out"], LIMIT)
        check(status == 0, f"{to}: status: {err}")
        with open("out", "rb") as f:
            out = f.read()
        check(b"w" * WORD in out, f"{to}: the whole title: {len(out)} bytes")
        check(b"Small" in out, f"{to}: the second reference: {len(out)} bytes")
        if to == "bibtex":
            check(out.startswith(b"@misc{smith2019" + b"w" * 20 + b",\r\n"), f"the key: {out[:60]!r}")
    # Less than the reference needs: it and what follows are not written.
    # (The specified outputs keep 500 characters of a title: they need no more.)
    with open("three.med", "wb") as f:
        f.write(b"PMID- 1\nTI  - First\n\nPMID- 2\nTI  - " + b"w" * WORD + b"\n\nPMID- 3\nTI  - Third\n")
    for to in ("ris", "bibtex", "table"):
        status, err = run(["-f", "medline", "-t", to, "--replace", "three.med", "out"], WORD + 40 * MIB)
        check(status == 1, f"{to} out of memory: status {status}: {err}")
        check(err == "nuvoro-convert: out of memory in reference 2\n", f"{to} out of memory: {err!r}")
        with open("out", "rb") as f:
            out = f.read()
        check(b"First" in out and b"Third" not in out, f"{to} out of memory: kept {out[:200]!r}")
    return finish()


if __name__ == "__main__":
    sys.exit(main())
