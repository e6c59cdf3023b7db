#!/usr/bin/env python3
"""The same download through the menus of nuvoro in tmux and through
nuvoro-convert, MEDLINE to comma-delimited into a file of the directory,
best of five runs each, taken in turns. Prints a line of figures for each.

    menu_run.py BIN-DIR DIR INPUT REFERENCES

The menu run's wall time runs from the "g" of Go to the output file's last
write, so the harness's polling of the pane does not count; its processor
time is the program's own (user and system)."""
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
import run_menu  # noqa: E402

RUNS = 5


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def batch(cwd, name):
    output = os.path.join(cwd, "batch.csv")
    remove(output)
    cpu = children_cpu()
    began = time.time()
    subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "medline", "--to", "csv",
                    name, "batch.csv"], cwd=cwd, check=True, stderr=subprocess.DEVNULL)
    return time.time() - began, children_cpu() - cpu


def menu(s, cwd, references):
    output = os.path.join(cwd, "menu.csv")
    remove(output)
    cpu = s.cpu_seconds()
    began = time.time()
    run_menu.go(s)
    line = run_menu.results(s, timeout=600)
    cpu = s.cpu_seconds() - cpu
    wall = os.stat(output).st_mtime - began
    if line != "References read in from Input file = %d" % references:
        sys.exit("menu run: %s" % line)
    run_menu.back_to_menu(s)
    return wall, cpu


def best(runs):
    return min(run[0] for run in runs), min(run[1] for run in runs)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    os.environ["NUVORO_BIN_DIR"] = os.path.abspath(sys.argv[1])
    cwd, name, references = sys.argv[2], sys.argv[3], int(sys.argv[4])
    s = run_menu.start(cwd)
    try:
        run_menu.name_files(s, name, "menu.csv")
        run_menu.choose_formats(s, "medline", "csv")
        # Taken in turns, so that both see the same load on the machine.
        batches, menus = [], []
        for _ in range(RUNS):
            batches.append(batch(cwd, name))
            menus.append(menu(s, cwd, references))
        run_menu.quit(s)
    finally:
        s.close()
    batch_wall, batch_cpu = best(batches)
    menu_wall, menu_cpu = best(menus)
    if run_menu.read(cwd, "menu.csv") != run_menu.read(cwd, "batch.csv"):
        sys.exit("menu run: its output differs from nuvoro-convert's")
    print("%-30s %7.2fs wall %7.2fs processor" % ("nuvoro-convert into a file", batch_wall, batch_cpu))
    print("%-30s %7.2fs wall %7.2fs processor   %.2f x the batch wall time" % (
        "the menus in tmux, Go", menu_wall, menu_cpu, menu_wall / batch_wall))


if __name__ == "__main__":
    main()
