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

CONVERT = os.path.abspath(sys.argv[1])
MIB = 1 << 20
WORD = 60 * MIB
# Twice the reference, and room for the program itself.
LIMIT = 2 * WORD + 40 * MIB

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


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
        check(f"{to}: status", status == 0, err)
        with open("out", "rb") as f:
            out = f.read()
        check(f"{to}: the whole title", b"w" * WORD in out, f"{len(out)} bytes")
        check(f"{to}: the second reference", b"Small" in out, f"{len(out)} bytes")
        if to == "bibtex":
            check("the key", out.startswith(b"@misc{smith2019" + b"w" * 20 + b",\r\n"), repr(out[:60]))
    # Less than the reference needs: it and what follows are not written.
    # (The specified outputs keep 500 characters of a title: they need no more.)
    with open("three.med", "wb") as f:
        f.write(b"PMID- 1\nTI  - First\n\nPMID- 2\nTI  - " + b"w" * WORD + b"\n\nPMID- 3\nTI  - Third\n")
    for to in ("ris", "bibtex", "table"):
        status, err = run(["-f", "medline", "-t", to, "--replace", "three.med", "out"], WORD + 40 * MIB)
        check(f"{to} out of memory: status", status == 1, err)
        check(f"{to} out of memory: message", err == "nuvoro-convert: out of memory in reference 2\n", repr(err))
        with open("out", "rb") as f:
            out = f.read()
        check(f"{to} out of memory: the first kept", b"First" in out and b"Third" not in out, repr(out[:200]))
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
