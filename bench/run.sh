#!/bin/sh
# Throughput and peak memory of nuvoro-convert in each direction, beside cat
# of the same file. Usage: bench/run.sh [PATH-TO-nuvoro-convert] [REFERENCES]
# The corpus is generated once into $BENCH_DIR (default /tmp/nuvoro-bench).
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../build/bin/nuvoro-convert}
count=${2:-100000}
dir=${BENCH_DIR:-/tmp/nuvoro-bench}
mkdir -p "$dir" || exit 1
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }

for layout in medline csv; do
  corpus=$dir/$layout-$count.txt
  [ -s "$corpus" ] || python3 "$here/make_corpus.py" "$layout" "$corpus" "$count" || exit 1
done

# measure NAME FILE command...: best wall time of three runs, peak RSS.
measure() {
  name=$1 file=$2
  shift 2
  best="" peak=0
  for run in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$dir/time.txt" "$@" < "$file" > /dev/null 2> /dev/null
    read -r seconds kilobytes < "$dir/time.txt"
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" -eq 1 ]; then best=$seconds; fi
    [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
  done
  bytes=$(wc -c < "$file")
  rate=$(echo "scale=1; $bytes / 1000000 / ($best + 0.001)" | bc)
  printf '%-28s %8s MB %7ss %9s MB/s %8s KB peak\n' "$name" "$((bytes / 1000000))" "$best" "$rate" "$peak"
}

medline=$dir/medline-$count.txt
csv=$dir/csv-$count.txt
cc -O2 -o "$dir/line_copy" "$here/line_copy.c" || exit 1
measure "cat medline" "$medline" cat
measure "C line copy medline" "$medline" "$dir/line_copy"
measure "medline -> comma-delimited" "$medline" "$convert" --from medline --to csv - -
measure "medline -> medline" "$medline" "$convert" --from medline --to medline - -
measure "cat comma-delimited" "$csv" cat
measure "comma-delimited -> csv" "$csv" "$convert" --from csv --to csv - -
measure "comma-delimited -> medline" "$csv" "$convert" --from csv --to medline - -

# Memory does not grow with the input: four copies of the MEDLINE corpus.
big=$dir/medline-x4.txt
[ -s "$big" ] || cat "$medline" "$medline" "$medline" "$medline" > "$big"
measure "4x medline -> csv" "$big" "$convert" --from medline --to csv - -
