#!/usr/bin/env python3
"""nuvoro-convert against inputs that come slowly: an ending signal keeps
exactly the references finished before it and ends with 128 + n; an output
deleted during the run is an error, not a success.

Usage: batch_streams_test.py PATH-TO-nuvoro-convert
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

CONVERT = os.path.abspath(sys.argv[1])
REFERENCE = "PMID- {0}\nTI  - Title {0}\nAU  - Smith J\nSO  - J Test 1990;1(2):3-4\n\n"

failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def start(output, *extra):
    """The converter reading the FIFO "slow.med" and a writer for it."""
    if os.path.exists("slow.med"):
        os.remove("slow.med")
    os.mkfifo("slow.med")
    run = subprocess.Popen([CONVERT, "--from", "medline", "--to", "medline", *extra, "slow.med", output],
                           stderr=subprocess.PIPE, text=True)
    return run, open("slow.med", "w")


def feed(pipe, first, last):
    for number in range(first, last + 1):
        pipe.write(REFERENCE.format(number))
        pipe.flush()
        time.sleep(0.05)


os.chdir(tempfile.mkdtemp())

for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    name = signal.Signals(number).name
    run, pipe = start("part.med", "--replace")
    feed(pipe, 1, 3)
    pipe.write("PMID- 4\nTI  - Half a ref")  # under way when the signal comes
    pipe.flush()
    time.sleep(0.2)
    run.send_signal(number)
    status = run.wait(timeout=10)
    pipe.close()
    check(name + " status", status == 128 + number, status)
    check(name + " message", "stopped by signal" in run.stderr.read())
    with open("part.med", "rb") as f:
        part = f.read()
    check(name + " whole references", part.count(b"TI  - Title") == 3 and b"Half" not in part, part)
    check(name + " ends after a reference", part.endswith(b"VI  - 1\r\n\r\n"), part[-40:])

run, pipe = start("gone.med")
feed(pipe, 1, 2)
os.remove("gone.med")
feed(pipe, 3, 3)
pipe.close()
status = run.wait(timeout=10)
message = run.stderr.read()
check("deleted output status", status == 1, status)
check("deleted output message", "gone.med" in message and "deleted" in message, message)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
