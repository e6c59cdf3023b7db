#!/usr/bin/env bash
# What counting the cut text costs: MEDLINE -> comma-delimited on the
# 100,000-reference corpus, this tree's nuvoro-convert (or one built from
# HEAD) beside one built from BASE (a revision without the counting), in one
# run, in turns, on one core.
#
#   bench/report_cost.sh [BASE] [RUNS] [CORE] [HEAD]   (defaults: main 11 2, this tree)
#
# Both are Release builds; each run reads the corpus from the page cache and
# writes to /dev/null. Prints the best times of each, the cost in percent,
# and the same with --report into a file when HEAD has it; then, where
# valgrind is installed, the instructions each run executes. Checks first
# that the outputs without --report are the same bytes.
set -euo pipefail
base=${1:-main}
runs=${2:-11}
core=${3:-2}
head=${4:-}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {  # build SOURCE-DIR BUILD-DIR
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  ninja -C "$2" nuvoro-convert > /dev/null
}
export_tree() {  # export_tree REVISION DIR
  mkdir "$2"
  git -C "$root" archive "$1" | tar -x -C "$2"
}
export_tree "$base" "$work/base-src"
build "$work/base-src" "$work/base-build"
if [[ -n $head ]]; then
  export_tree "$head" "$work/head-src"
  build "$work/head-src" "$work/head-build"
else
  build "$root" "$work/head-build"
fi
old=$work/base-build/bin/nuvoro-convert
new=$work/head-build/bin/nuvoro-convert
corpus=$work/corpus.med
python3 "$root/bench/make_corpus.py" medline "$corpus" 100000
cat "$corpus" > /dev/null

"$old" -f medline -t csv -q "$corpus" "$work/old.csv"
"$new" -f medline -t csv -q "$corpus" "$work/new.csv"
cmp -s "$work/old.csv" "$work/new.csv" || { echo "the outputs differ" >&2; exit 1; }

# In turns, so that both see the same load: the best wall time and the best
# processor time (user and system) of each. On a busy machine the processor
# time is the steadier figure, as time spent waiting for the core is not in it.
python3 - "$runs" "$core" "$base" "${head:-this tree}" "$old" "$new" "$corpus" "$work/cuts.txt" <<'PY'
import os, subprocess, sys, time
runs, core, base, head, old, new, corpus, cuts = sys.argv[1:]
commands = {base: [old], head: [new]}
if b"--report" in subprocess.run([new, "--help"], capture_output=True).stdout:
    commands[head + ", --report FILE"] = [new, "--report", cuts, "--replace"]
best = {name: [float("inf"), float("inf")] for name in commands}
for _ in range(int(runs)):
    for name, command in commands.items():
        start = time.monotonic()
        child = subprocess.Popen(["taskset", "-c", core] + command + ["-f", "medline", "-t", "csv", "-q",
                                 corpus, "/dev/null"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        assert status == 0, (name, status)
        best[name][0] = min(best[name][0], wall)
        best[name][1] = min(best[name][1], usage.ru_utime + usage.ru_stime)
print(f"MEDLINE -> comma-delimited, 100000 references, best of {runs} on core {core}")
print(f"  {'':32} {'wall':>8} {'':>8} {'processor':>10}")
base_wall, base_cpu = best[base]
for name, (wall, cpu) in best.items():
    cost = "" if name == base else f"{(wall - base_wall) * 100 / base_wall:+7.1f} %"
    cpu_cost = "" if name == base else f"{(cpu - base_cpu) * 100 / base_cpu:+7.1f} %"
    print(f"  {name:32} {wall:7.3f}s {cost:>8} {cpu:9.3f}s {cpu_cost:>8}")
if len(commands) > 2:
    print(f"  {sum(1 for _ in open(cuts))} report lines")

# The instructions each executes, counted by valgrind: the same figure on an
# idle machine and a busy one, where the times above scatter by a few percent.
if subprocess.run(["sh", "-c", "command -v valgrind"], capture_output=True).returncode == 0:
    print("  instructions (valgrind --tool=callgrind)")
    base_count = None
    for name, command in commands.items():
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command
                              + ["-f", "medline", "-t", "csv", "-q", corpus, "/dev/null"],
                              capture_output=True, text=True)
        count = next(int(line.split()[-1]) for line in done.stderr.splitlines() if "Collected :" in line)
        base_count = base_count or count
        cost = "" if count == base_count else f"{(count - base_count) * 100 / base_count:+7.2f} %"
        print(f"  {name:32} {count:14,d} {cost:>9}")
PY
