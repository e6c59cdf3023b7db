#!/bin/sh
# The RIS, BibTeX and table outputs of the MEDLINE corpus timed beside
# MEDLINE -> comma-delimited in one run on one core, with Biopython writing
# the same table; then peak memory of each at four copies of the corpus
# (1 GB), and the size of the BibTeX key set there.
# Usage: bench/full_outputs.sh [PATH-TO-nuvoro-convert] [REFERENCES] [CORE]
# The corpora are generated once into $BENCH_DIR (default /tmp/nuvoro-bench).
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../build/bin/nuvoro-convert}
count=${2:-100000}
core=${3:-0}
dir=${BENCH_DIR:-/tmp/nuvoro-bench}
mkdir -p "$dir" || exit 1
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }
medline=$dir/medline-$count.txt
[ -s "$medline" ] || python3 "$here/make_corpus.py" medline "$medline" "$count" || exit 1
big=$dir/medline-x4-$count.txt
[ -s "$big" ] || cat "$medline" "$medline" "$medline" "$medline" > "$big"
one="taskset -c $core"

# time RUNS NAME FILE command...: the best wall time of RUNS runs on one
# core, its ratio to the first line's, the peak resident memory.
first=""
measure() {
  runs=$1 name=$2 file=$3
  shift 3
  best="" peak=0 run=0
  while [ $run -lt "$runs" ]; do
    /usr/bin/time -f "%e %M" -o "$dir/time.txt" $one "$@" < "$file" > /dev/null 2> /dev/null ||
      { echo "$name: the run failed" >&2; return; }
    read -r seconds kilobytes < "$dir/time.txt"
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" -eq 1 ]; then best=$seconds; fi
    [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    run=$((run + 1))
  done
  [ -n "$first" ] || first=$best
  ratio=$(awk -v t="$best" -v f="$first" 'BEGIN { printf "%.2f", t / (f > 0 ? f : 0.01) }')
  printf '%-36s %5s MB %7ss %6s x csv %8s KB peak\n' \
    "$name" "$(($(wc -c < "$file") / 1000000))" "$best" "$ratio" "$peak"
}

echo "MEDLINE, $count references, core $core"
measure 5 "nuvoro-convert medline -> csv" "$medline" "$convert" --from medline --to csv - -
for to in ris bibtex table; do
  measure 5 "nuvoro-convert medline -> $to" "$medline" "$convert" --from medline --to $to - -
done
# Debian's python3-biopython; pyenv and the like may shadow the Python that has it.
for python in python3 /usr/bin/python3; do
  if "$python" -c "import Bio.Medline" 2> /dev/null; then
    measure 1 "Biopython medline -> table" "$medline" "$python" "$here/biopython_to_table.py"
    break
  fi
done

echo "MEDLINE, four times $count references"
first=""
measure 1 "nuvoro-convert medline -> csv" "$big" "$convert" --from medline --to csv - -
for to in ris bibtex table; do
  measure 1 "nuvoro-convert medline -> $to" "$big" "$convert" --from medline --to $to - -
done

# The key set holds every key once in a pool (the key and its zero byte)
# and a table of 8-byte slots, a power of two at least twice the keys and
# at least 1,024; the pool grows by doubling, so it may hold up to twice that.
"$convert" --from medline --to bibtex - - < "$big" 2> /dev/null |
  awk '/^@[a-z]+\{/ { key = substr($0, index($0, "{") + 1); keys++; pool += length(key) }
       END { slots = 1024; while (slots < 2 * keys) slots *= 2
             printf "BibTeX key set: %d keys, pool %d KB, slots %d KB\n", keys, pool / 1024, slots * 8 / 1024 }'
