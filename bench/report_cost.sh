#!/usr/bin/env bash
# What counting the cut text costs: MEDLINE -> comma-delimited on the
# 100,000-reference corpus, this tree's nuvoro-convert beside one built from
# BASE (a revision without the counting), in one run, in turns, on one core.
#
#   bench/report_cost.sh [BASE] [RUNS] [CORE]     (defaults: main 11 2)
#
# Both are Release builds; each run reads the corpus from the page cache and
# writes to /dev/null. Prints the best wall time of each, the cost in
# percent, and the same with --report into a file, and checks that the
# outputs without --report are the same bytes.
set -euo pipefail
base=${1:-main}
runs=${2:-11}
core=${3:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {  # build SOURCE-DIR BUILD-DIR
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  ninja -C "$2" nuvoro-convert > /dev/null
}
mkdir "$work/base-src"
git -C "$root" archive "$base" | tar -x -C "$work/base-src"
build "$work/base-src" "$work/base-build"
build "$root" "$work/head-build"
old=$work/base-build/bin/nuvoro-convert
new=$work/head-build/bin/nuvoro-convert
corpus=$work/corpus.med
python3 "$root/bench/make_corpus.py" medline "$corpus" 100000
cat "$corpus" > /dev/null

"$old" -f medline -t csv -q "$corpus" "$work/old.csv"
"$new" -f medline -t csv -q "$corpus" "$work/new.csv"
cmp -s "$work/old.csv" "$work/new.csv" || { echo "the outputs differ" >&2; exit 1; }

# Best wall time in seconds of "$@" over the runs, taken in turns with the
# other commands by the caller.
now() { date +%s%N; }
declare -A best
time_one() {  # time_one NAME command...
  local name=$1 start end
  shift
  start=$(now)
  taskset -c "$core" "$@" > /dev/null 2>&1
  end=$(now)
  local took=$((end - start))
  if [[ -z ${best[$name]:-} || $took -lt ${best[$name]} ]]; then best[$name]=$took; fi
}
for ((i = 0; i < runs; i++)); do
  time_one base "$old" -f medline -t csv -q "$corpus" /dev/null
  time_one head "$new" -f medline -t csv -q "$corpus" /dev/null
  if "$new" --help | grep -q -- '--report'; then
    time_one report "$new" -f medline -t csv -q --report "$work/cuts.txt" --replace "$corpus" /dev/null
  fi
done

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
cost() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f %%", (b - a) * 100 / a }'; }
echo "MEDLINE -> comma-delimited, 100000 references, best of $runs on core $core"
printf '  %-28s %s s\n' "$base (no counting)" "$(seconds "${best[base]}")"
printf '  %-28s %s s   %s\n' "this tree" "$(seconds "${best[head]}")" "$(cost "${best[base]}" "${best[head]}")"
if [[ -n ${best[report]:-} ]]; then
  printf '  %-28s %s s   %s\n' "this tree, --report FILE" "$(seconds "${best[report]}")" \
    "$(cost "${best[base]}" "${best[report]}")"
  echo "  $(wc -l < "$work/cuts.txt") report lines"
fi
