#!/usr/bin/env bash
# Throughput and peak memory of nuvoro-convert in each direction, side by
# side in one run on one core with the yardsticks of the same file (a
# memchr scan, a getline line copy, cat), with the peers users pick instead
# when they are installed (Biopython with Python's csv writer, bibutils),
# and with the same download converted through the menus of nuvoro in tmux.
# Every figure is the median of interleaved rounds: each round runs every
# command once, so that all of them see the same load on the machine.
# Usage: bench/run.sh [PATH-TO-nuvoro-convert] [REFERENCES]
# nuvoro is looked for beside nuvoro-convert. The corpora are generated once
# into $BENCH_DIR (default /tmp/nuvoro-bench). BENCH_CPU names the core
# (default the last one), BENCH_ROUNDS the rounds (default 7), and
# BENCH_PEER_ROUNDS the rounds the slow peers take part in (default 1; 0
# leaves them out).
set -u
. "$(dirname "$0")/common.sh" "$@"
rounds=${BENCH_ROUNDS:-7}
peerRounds=${BENCH_PEER_ROUNDS:-1}
mkdir -p "$dir" || exit 1
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }
bin=$(cd "$(dirname "$convert")" && pwd)

for layout in medline csv-keywords pubmed-xml; do
  corpus=$dir/$layout-$count.txt
  [ -s "$corpus" ] || python3 "$here/make_corpus.py" "$layout" "$corpus" "$count" || exit 1
done
medline=$dir/medline-$count.txt
csv=$dir/csv-keywords-$count.txt
xml=$dir/pubmed-xml-$count.txt
big=$dir/medline-x4-$count.txt
[ -s "$big" ] || cat "$medline" "$medline" "$medline" "$medline" > "$big" || exit 1
for tool in scan getline_copy measure; do
  cc -O2 -o "$dir/$tool" "$here/$tool.c" || exit 1
done

# The table's rows: a heading starts a group whose first row, the scan, is
# the yardstick of the ratios; a peer runs only in the first rounds.
headings=() names=() files=() peers=() commands=()
group() { headings+=("$1|${#names[@]}"); }
row() {
  names+=("$1") files+=("$2") peers+=("$3")
  shift 3
  commands+=("$(printf '%q ' "$@")")
}
# The yardsticks of a file, the scan first.
yardsticks() {
  row "memchr scan, 1 MiB reads" "$1" no "$dir/scan"
  row "getline copy, 1 MiB buffers" "$1" no "$dir/getline_copy"
  row "cat" "$1" no cat
}
# nuvoro-convert from a corpus into each output: the two specified ones,
# then the full-record ones, which keep every tag line.
conversions() {
  for to in csv medline ris bibtex table; do
    row "nuvoro-convert $1 -> $to" "$2" no "$convert" --from "$1" --to $to - -
  done
}
group "MEDLINE, $count references"
yardsticks "$medline"
conversions medline "$medline"
# Debian's python3-biopython: Bio.Medline and csv, the same ten fields.
# pyenv and the like may shadow the Python that has it.
for python in python3 /usr/bin/python3; do
  if "$python" -c "import Bio.Medline" 2> /dev/null; then
    row "Biopython medline -> csv" "$medline" yes "$python" "$here/biopython_to_csv.py"
    break
  fi
done
# Debian's bibutils reads PubMed XML, not the tagged text: the same
# references as PubMed XML, through MODS into RIS, its nearest to one
# line of fields a reference.
if command -v med2xml > /dev/null && command -v xml2ris > /dev/null; then
  row "bibutils pubmed-xml -> ris" "$xml" yes sh -c "med2xml | xml2ris"
fi
group "comma-delimited with long keyword fields, $count references"
yardsticks "$csv"
conversions csv "$csv"
# Memory does not grow with the input.
group "MEDLINE, four times $count references"
row "memchr scan, 1 MiB reads" "$big" no "$dir/scan"
row "nuvoro-convert medline -> csv" "$big" no "$convert" --from medline --to csv - -

echo "$(date '+%Y-%m-%d %H:%M'), core $cpu of $(nproc), medians of $rounds rounds" \
  "(peers: $peerRounds), load average$(uptime | sed 's/.*load average//')"
raw=$dir/rounds-$$.txt one=$dir/one-$$.txt
: > "$raw"
# Every file is read once first, so that no row pays for the disk.
cat "$medline" "$csv" "$xml" "$big" > /dev/null
for ((round = 1; round <= rounds; ++round)); do
  for i in "${!names[@]}"; do
    [ "${peers[i]}" = yes ] && [ "$round" -gt "$peerRounds" ] && continue
    eval "taskset -c $cpu $(printf '%q' "$dir/measure") $(printf '%q' "${files[i]}") ${commands[i]}" > "$one" ||
      echo "${names[i]}: the run failed" >&2
    echo "$i $(cat "$one")" >> "$raw"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-36s %6s %8s %8s %9s %8s %8s %9s\n' "" "MB" "wall s" "cpu s" "MB/s" "x scan" "x cpu" "KB peak"
next=0
for i in "${!names[@]}"; do
  if [ "$next" -lt "${#headings[@]}" ] && [ "${headings[next]##*|}" -eq "$i" ]; then
    echo "${headings[next]%|*}"
    next=$((next + 1))
    scanWall="" scanCpu=""
  fi
  grep -q "^$i " "$raw" || continue
  wall=$(awk -v i="$i" '$1 == i { print $2 }' "$raw" | median)
  used=$(awk -v i="$i" '$1 == i { print $3 }' "$raw" | median)
  peak=$(awk -v i="$i" '$1 == i && $4 > m { m = $4 } END { print m + 0 }' "$raw")
  [ -z "$scanWall" ] && scanWall=$wall scanCpu=$used
  bytes=$(wc -c < "${files[i]}")
  printf '  %-34s %6d %8.3f %8.3f %9.1f %8.2f %8.2f %9d\n' "${names[i]}" $((bytes / 1000000)) "$wall" "$used" \
    "$(echo "$bytes / 1000000 / $wall" | bc -l)" "$(echo "$wall / $scanWall" | bc -l)" \
    "$(echo "$used / $scanCpu" | bc -l)" "$peak"
done

rm -f "$raw" "$one"

if command -v tmux > /dev/null && [ -x "$bin/nuvoro" ]; then
  echo "MEDLINE -> comma-delimited into a file, $count references"
  python3 "$here/menu_run.py" "$bin" "$dir" "medline-$count.txt" "$count"
fi
