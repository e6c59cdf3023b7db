#!/usr/bin/env bash
# nuvoro-convert from every reader into every output, each beside the memchr
# scan of the same file (../shared/bench/memchrscan.c): wall and processor
# time, their ratios to the scan, peak memory and the instructions executed.
# With them the other yardsticks (a getline line copy, cat), the peers users
# pick instead when they are installed (Biopython with Python's csv writer,
# bibutils), four copies of the MEDLINE corpus for the memory, and the same
# download converted through the menus of nuvoro in tmux.
# Times are medians of interleaved rounds: each round runs every row once,
# pinned to one core, so that all rows see the same load on the machine; a
# ratio is the median of the rounds' ratios. Instructions, which do not move
# with the load, are counted by valgrind's callgrind on smaller corpora.
# Usage: bench/run.sh [NUVORO-CONVERT] [REFERENCES] [HEAD-NUVORO-CONVERT]
# With a second build every conversion also runs with it, in the same rounds,
# and its rows carry their ratios to the first build's ("x base", "instr x").
# The corpora are made once for each size, by the first build, in
# $BENCH_DIR/refs-N (default /tmp/nuvoro-bench). BENCH_CPU names the core
# (default the last one), BENCH_ROUNDS the rounds (default 7),
# BENCH_PEER_ROUNDS the rounds the slow peers take part in (default 1; 0
# leaves them out), BENCH_COUNT_REFS the references of the counted corpora
# (default 20000; 0 leaves the counts out, as does a missing valgrind),
# BENCH_COUNT_JOBS the callgrind runs side by side (default 4). BENCH_FROM
# and BENCH_TO keep only the readers and outputs they name ("ris wos").
set -u
. "$(dirname "$0")/common.sh" "$@"
. "$here/corpora.sh"
. "$here/rounds.sh"
head=${3:-}
rounds=${BENCH_ROUNDS:-7}
peerRounds=${BENCH_PEER_ROUNDS:-1}
countRefs=${BENCH_COUNT_REFS:-20000}
countJobs=${BENCH_COUNT_JOBS:-4}
command -v valgrind > /dev/null || countRefs=0
mkdir -p "$dir" || exit 1
for build in "$convert" $head; do
  [ -x "$build" ] || { echo "no nuvoro-convert at $build" >&2; exit 1; }
done
# The rows run in the corpora's folders.
dir=$(realpath "$dir") convert=$(realpath "$convert") head=${head:+$(realpath "$head")}
corpora_of() { echo "$dir/refs-$1"; }
make_corpora "$(corpora_of "$count")" "$count" "$convert" || exit 1
if [ "$countRefs" -gt 0 ]; then make_corpora "$(corpora_of "$countRefs")" "$countRefs" "$convert" || exit 1; fi
cc -O2 -o "$dir/memchrscan" "$shared/bench/memchrscan.c" || exit 1
for tool in getline_copy measure; do
  cc -O2 -o "$dir/$tool" "$here/$tool.c" || exit 1
done

wanted() { [ -z "${2:-}" ] || [[ " $2 " == *" $1 "* ]]; }
# reader TITLE FILE FORMAT: a group of a corpus read as FORMAT, its scan, then
# its conversions into every output; what run.sh adds after it joins it.
reader() {
  wanted "$3" "${BENCH_FROM:-}" || return 1
  group "$1" "$2"
  scan_row
  for to in csv medline ris bibtex table; do
    wanted $to "${BENCH_TO:-}" && conversion "$3" $to
  done
  return 0
}
if reader "MEDLINE" medline.txt medline; then
  row yard "getline copy, 1 MiB buffers" "$dir/getline_copy"
  row yard "cat" cat
  # Debian's python3-biopython: Bio.Medline and csv, the same ten fields.
  # pyenv and the like may shadow the Python that has it.
  for python in python3 /usr/bin/python3; do
    if "$python" -c "import Bio.Medline" 2> /dev/null; then
      row peer "Biopython -> csv" "$python" "$here/biopython_to_csv.py"
      break
    fi
  done
fi
reader "comma-delimited, the MEDLINE corpus converted" csv.txt csv
reader "ERIC, the MEDLINE corpus retagged" eric.txt eric
reader "PsycLit, the MEDLINE corpus retagged" psyclit.txt psyclit
reader "BRS/Colleague, the MEDLINE corpus retagged" brs.txt brs
reader "RIS, the MEDLINE corpus converted" ris.ris ris
reader "Ovid, the RIS corpus retagged" ovid.txt ovid
reader "Web of Science, realdata's records cycled" wos.txt wos
reader "table, the MEDLINE corpus converted" table.csv table
reader "BibTeX, the MEDLINE corpus converted" bib.bib bibtex
reader "EndNote XML, realdata's records cycled" endnote.xml endnote-xml
# Debian's bibutils reads PubMed XML, not the tagged text; RIS through MODS.
if reader "PubMed XML, make_corpus.py's" pubmed.xml pubmed-xml &&
  command -v med2xml > /dev/null && command -v xml2ris > /dev/null; then
  row peer "bibutils med2xml | xml2ris" sh -c "med2xml | xml2ris"
fi
reader "comma-delimited with long keyword fields, make_corpus.py's" csv-keywords.txt csv
# Memory does not grow with the input.
if wanted medline "${BENCH_FROM:-}" && wanted csv "${BENCH_TO:-}"; then
  group "MEDLINE, four copies" medline-x4.txt
  scan_row
  conversion medline csv
fi

echo "$(date '+%Y-%m-%d %H:%M'), $count references, core $cpu of $(nproc), medians of $rounds rounds" \
  "(peers: $peerRounds), load average$(uptime | sed 's/.*load average//')"
echo "build: $convert${head:+; head: $head}"
[ "$countRefs" -gt 0 ] && echo "instructions: callgrind, $countRefs references, output to /dev/null"
times=$dir/times-$$.txt counts=$dir/counts-$$.txt
: > "$counts"
# Every file is read once first, so that no row pays for the disk.
cat "$(corpora_of "$count")"/* > /dev/null
time_rounds "$times"
[ "$countRefs" -gt 0 ] && count_instructions "$counts"
report "$times" "$counts"
rm -f "$times" "$counts"

if command -v tmux > /dev/null && [ -x "$(dirname "$convert")/nuvoro" ] && wanted medline "${BENCH_FROM:-}"; then
  echo "MEDLINE -> comma-delimited into a file, $count references"
  python3 "$here/menu_run.py" "$(cd "$(dirname "$convert")" && pwd)" "$(corpora_of "$count")" medline.txt "$count"
fi
