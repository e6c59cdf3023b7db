"""The menu run is not slowed by its screen: 100,000 references through Go
against nuvoro-convert on the same file, both figures printed.

The processor time of each is compared (user and system time of the
process, the best of five runs of each, taken in turns): the wall time seen
from here also holds the harness's own latency. On a shared machine one
process's time varies by half from run to run with the core it gets, so
this test only guards against the screen costing a multiple of the
conversion (as a send to the terminal after every reference would); the 1.25 and 1.1
targets are measured by bench/menu_run.py and stated in bench/README."""

import os
import resource
import subprocess
import time

import harness
import run_menu

REFERENCES = 100000
LIMIT = 2.5
RUNS = 5


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def batch_times(cwd):
    output = os.path.join(cwd, "batch.txt")
    if os.path.exists(output):
        os.remove(output)
    cpu = children_cpu()
    began = time.monotonic()
    subprocess.run([harness.binary_path("nuvoro-convert"), "--from", "medline", "--to", "medline",
                    "big.med", "batch.txt"], cwd=cwd, check=True, stderr=subprocess.DEVNULL)
    return time.monotonic() - began, children_cpu() - cpu


def menu_times(s, cwd):
    output = os.path.join(cwd, "menu.txt")
    if os.path.exists(output):
        os.remove(output)
    cpu = s.cpu_seconds()
    began = time.monotonic()
    run_menu.go(s)
    line = run_menu.results(s, timeout=120)
    wall = time.monotonic() - began
    cpu = s.cpu_seconds() - cpu
    assert line == "References read in from Input file = %d" % REFERENCES, line
    run_menu.back_to_menu(s)
    return wall, cpu


def best(runs):
    return min(run[0] for run in runs), min(run[1] for run in runs)


def main():
    with run_menu.work_dir() as cwd:
        run_menu.write(cwd, "big.med", run_menu.medline_references(REFERENCES))
        with run_menu.start(cwd) as s:
            run_menu.name_files(s, "big.med", "menu.txt")
            run_menu.choose_formats(s, "medline", "medline")
            # Taken in turns, so that a busy moment of the machine does not
            # fall on one side only.
            batch_runs, menu_runs = [], []
            for _ in range(RUNS):
                batch_runs.append(batch_times(cwd))
                menu_runs.append(menu_times(s, cwd))
            batch_wall, batch_cpu = best(batch_runs)
            menu_wall, menu_cpu = best(menu_runs)
            run_menu.quit(s)
        assert run_menu.read(cwd, "menu.txt") == run_menu.read(cwd, "batch.txt")
        print("processor time: nuvoro-convert %.3f s, menu run %.3f s, ratio %.2f"
              % (batch_cpu, menu_cpu, menu_cpu / batch_cpu))
        print("wall time:      nuvoro-convert %.3f s, menu run %.3f s (with the harness's latency)"
              % (batch_wall, menu_wall))
        assert menu_cpu <= LIMIT * batch_cpu, (menu_cpu, batch_cpu)
    print("ok")


if __name__ == "__main__":
    main()
