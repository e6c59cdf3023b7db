#!/bin/sh
# Today's downloads timed against the memchr scan of the same file: RIS to
# RIS, Web of Science to the table, Ovid to RIS (and MEDLINE to RIS beside
# them), on four copies of each corpus, on one core, in
# interleaved rounds (each round runs the scan and the conversion of each
# corpus once); the median of the rounds and its ratio to the scan's, and
# the peak memory at one and at four copies of each corpus.
# Usage: bench/todays_formats.sh [PATH-TO-nuvoro-convert] [REFERENCES] [CORE]
# The corpora are corpora.sh's, made in $BENCH_DIR/refs-N (default
# /tmp/nuvoro-bench-today): RIS by converting the MEDLINE corpus, Web of
# Science by cycling the real records of ../shared/realdata/wos, Ovid by
# retagging the RIS corpus in Ovid's display.
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../build/bin/nuvoro-convert}
count=${2:-50000}
core=${3:-0}
rounds=${BENCH_ROUNDS:-7}
. "$here/corpora.sh"
dir=${BENCH_DIR:-/tmp/nuvoro-bench-today}
mkdir -p "$dir" || exit 1
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }
scan=$dir/memchrscan
[ -x "$scan" ] || cc -O2 -o "$scan" "$shared/bench/memchrscan.c" || exit 1

make_corpora "$dir/refs-$count" "$count" "$convert" || exit 1
ris=$dir/refs-$count/ris.ris
wos=$dir/refs-$count/wos.txt
ovid=$dir/refs-$count/ovid.txt
medline=$dir/refs-$count/medline.txt
for f in "$ris" "$wos" "$ovid" "$medline"; do
  [ -s "$f.x4" ] || four_copies "$f" "$f.x4" || exit 1
done

one="taskset -c $core"
# seconds NAME command...: one timed run, its wall seconds appended to NAME's list.
seconds() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$dir/time.txt" $one "$@" > /dev/null 2> /dev/null || { echo "$name failed" >&2; exit 1; }
  read -r wall kilobytes < "$dir/time.txt"
  echo "$wall" >> "$dir/$name.times"
  echo "$kilobytes" >> "$dir/$name.kb"
}
median() { sort -n "$dir/$1.times" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak() { sort -n "$dir/$1.kb" | tail -1; }

rm -f "$dir"/*.times "$dir"/*.kb
round=0
while [ $round -lt "$rounds" ]; do
  seconds scan-ris "$scan" "$ris.x4"
  seconds ris-ris-x4 "$convert" -q --from ris --to ris "$ris.x4" -
  seconds scan-wos "$scan" "$wos.x4"
  seconds wos-table-x4 "$convert" -q --from wos --to table "$wos.x4" -
  seconds scan-ovid "$scan" "$ovid.x4"
  seconds ovid-ris-x4 "$convert" -q --from ovid --to ris "$ovid.x4" -
  seconds medline-ris-x4 "$convert" -q --from medline --to ris "$medline.x4" -
  seconds scan-medline "$scan" "$medline.x4"
  round=$((round + 1))
done
seconds ris-ris "$convert" -q --from ris --to ris "$ris" -
seconds wos-table "$convert" -q --from wos --to table "$wos" -
seconds ovid-ris "$convert" -q --from ovid --to ris "$ovid" -
seconds medline-ris "$convert" -q --from medline --to ris "$medline" -

echo "core $core, $rounds rounds, median wall seconds over four copies of each corpus; MEDLINE for comparison"
for row in "ris-ris $ris scan-ris" "wos-table $wos scan-wos" "ovid-ris $ovid scan-ovid" \
  "medline-ris $medline scan-medline"; do
  set -- $row
  awk -v name="$1" -v mb="$(($(wc -c < "$2.x4") / 1000000))" -v t="$(median "$1-x4")" -v s="$(median "$3")" \
      -v kb="$(peak "$1")" -v kb4="$(peak "$1-x4")" \
      'BEGIN { printf "%-10s %5d MB  %6.2fs  scan %6.2fs  %5.2f x scan  peak %6d KB, at four copies %6d KB\n",
               name, mb, t, s, t / (s > 0 ? s : 0.01), kb, kb4 }'
done
