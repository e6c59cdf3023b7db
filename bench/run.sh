#!/bin/sh
# Throughput and peak memory of nuvoro-convert in each direction, side by
# side in one run with cat and a plain C line copy of the same file, with
# the peers users pick instead when they are installed (Biopython with
# Python's csv writer, bibutils), and with the same download converted
# through the menus of nuvoro in tmux.
# Usage: bench/run.sh [PATH-TO-nuvoro-convert] [REFERENCES]
# nuvoro is looked for beside nuvoro-convert. The corpora are generated once
# into $BENCH_DIR (default /tmp/nuvoro-bench).
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../build/bin/nuvoro-convert}
count=${2:-100000}
dir=${BENCH_DIR:-/tmp/nuvoro-bench}
mkdir -p "$dir" || exit 1
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }
bin=$(cd "$(dirname "$convert")" && pwd)

for layout in medline csv pubmed-xml; do
  corpus=$dir/$layout-$count.txt
  [ -s "$corpus" ] || python3 "$here/make_corpus.py" "$layout" "$corpus" "$count" || exit 1
done

# measure RUNS NAME FILE command...: the best wall time of RUNS runs, the
# peak resident memory of the largest process, the output to /dev/null;
# the file holds $refs references.
measure() {
  runs=$1 name=$2 file=$3
  shift 3
  best="" peak=0 run=0
  while [ $run -lt "$runs" ]; do
    /usr/bin/time -f "%e %M" -o "$dir/time.txt" "$@" < "$file" > /dev/null 2> /dev/null ||
      { echo "$name: the run failed" >&2; return; }
    read -r seconds kilobytes < "$dir/time.txt"
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" -eq 1 ]; then best=$seconds; fi
    [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    run=$((run + 1))
  done
  bytes=$(wc -c < "$file")
  rate=$(echo "scale=1; $bytes / 1000000 / ($best + 0.001)" | bc)
  references=$(echo "$refs / ($best + 0.001)" | bc)
  printf '%-34s %5s MB %7ss %8s MB/s %8s refs/s %8s KB peak\n' \
    "$name" "$((bytes / 1000000))" "$best" "$rate" "$references" "$peak"
}

medline=$dir/medline-$count.txt
csv=$dir/csv-$count.txt
xml=$dir/pubmed-xml-$count.txt
cc -O2 -o "$dir/line_copy" "$here/line_copy.c" || exit 1
refs=$count
echo "MEDLINE, $count references"
measure 5 "cat" "$medline" cat
measure 5 "C line copy" "$medline" "$dir/line_copy"
measure 5 "nuvoro-convert medline -> csv" "$medline" "$convert" --from medline --to csv - -
measure 5 "nuvoro-convert medline -> medline" "$medline" "$convert" --from medline --to medline - -

# Debian's python3-biopython: Bio.Medline and csv, the same ten fields.
# pyenv and the like may shadow the Python that has it.
for python in python3 /usr/bin/python3; do
  if "$python" -c "import Bio.Medline" 2> /dev/null; then
    measure 1 "Biopython medline -> csv" "$medline" "$python" "$here/biopython_to_csv.py"
    break
  fi
done
# Debian's bibutils reads PubMed XML, not the tagged text: the same
# references as PubMed XML, through MODS into RIS, its nearest to one
# line of fields a reference.
if command -v med2xml > /dev/null && command -v xml2ris > /dev/null; then
  measure 1 "bibutils pubmed-xml -> ris" "$xml" sh -c "med2xml | xml2ris"
fi

echo "comma-delimited, $count references"
measure 5 "cat" "$csv" cat
measure 5 "C line copy" "$csv" "$dir/line_copy"
measure 5 "nuvoro-convert csv -> csv" "$csv" "$convert" --from csv --to csv - -
measure 5 "nuvoro-convert csv -> medline" "$csv" "$convert" --from csv --to medline - -

# Memory does not grow with the input: four copies of the MEDLINE corpus.
big=$dir/medline-x4-$count.txt
[ -s "$big" ] || cat "$medline" "$medline" "$medline" "$medline" > "$big"
refs=$((4 * count))
echo "MEDLINE, four times $count references"
measure 5 "nuvoro-convert medline -> csv" "$big" "$convert" --from medline --to csv - -

if command -v tmux > /dev/null && [ -x "$bin/nuvoro" ]; then
  echo "MEDLINE -> comma-delimited into a file, $count references"
  python3 "$here/menu_run.py" "$bin" "$dir" "medline-$count.txt" "$count"
fi
