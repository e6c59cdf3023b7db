"""The menu run is not slowed by its screen: 100,000 references through Go
take at most 1.25 times as long as nuvoro-convert on the same file. Each is
timed three times and the best time of each counts."""

import os
import subprocess
import time

import harness
import run_menu

REFERENCES = 100000
LIMIT = 1.25


def batch_seconds(cwd):
    output = os.path.join(cwd, "batch.txt")
    if os.path.exists(output):
        os.remove(output)
    began = time.monotonic()
    subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "medline", "--to", "medline",
                    "big.med", "batch.txt"], cwd=cwd, check=True, stderr=subprocess.DEVNULL)
    return time.monotonic() - began


def menu_seconds(s, cwd):
    output = os.path.join(cwd, "menu.txt")
    if os.path.exists(output):
        os.remove(output)
    began = time.monotonic()
    run_menu.go(s)
    line = run_menu.results(s, timeout=120)
    seconds = time.monotonic() - began
    assert line == "References read in from Input file = %d" % REFERENCES, line
    run_menu.back_to_menu(s)
    return seconds


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "big.med", run_menu.medline_references(REFERENCES))
        batch = min(batch_seconds(cwd) for _ in range(3))
        s = run_menu.start(cwd)
        try:
            run_menu.name_files(s, "big.med", "menu.txt")
            run_menu.choose_formats(s, "medline", "medline")
            menu = min(menu_seconds(s, cwd) for _ in range(3))
            run_menu.quit(s)
        finally:
            s.close()
        assert run_menu.read(cwd, "menu.txt") == run_menu.read(cwd, "batch.txt")
        print("nuvoro-convert %.3f s, menu run %.3f s, ratio %.2f" % (batch, menu, menu / batch))
        assert menu <= LIMIT * batch, (menu, batch)
    print("ok")


if __name__ == "__main__":
    main()
