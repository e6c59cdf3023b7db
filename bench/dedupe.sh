#!/usr/bin/env bash
# Duplicates across two formats: REFERENCES records, two thirds of them a
# MEDLINE download and the other third the same papers again in the
# ten-field comma-delimited layout (the corpora of make_corpus.py, whose
# first references are the same in every layout). Times the run over both
# into RIS with and without --dedupe, pinned to one core, the median of
# BENCH_ROUNDS rounds (default 5), and the peak resident memory.
# Usage: bench/dedupe.sh [PATH-TO-nuvoro-convert] [REFERENCES]
set -u
. "$(dirname "$0")/common.sh" "$@"
rounds=${BENCH_ROUNDS:-5}
[ -x "$convert" ] || { echo "no nuvoro-convert at $convert" >&2; exit 1; }
mkdir -p "$dir" || exit 1
medline=$dir/dedupe-medline-$count.txt
csv=$dir/dedupe-csv-$count.txt
[ -s "$medline" ] || python3 "$here/make_corpus.py" medline "$medline" $((count * 2 / 3)) || exit 1
[ -s "$csv" ] || python3 "$here/make_corpus.py" csv "$csv" $((count - count * 2 / 3)) || exit 1

# The median wall time of the rounds, then the largest peak memory.
measure() {
  local times=() peak=0 line
  for _ in $(seq "$rounds"); do
    line=$( { /usr/bin/time -f '%e %M' taskset -c "$cpu" "$convert" -f auto -t ris "$@" -o /dev/null \
      "$medline" "$csv" 2>&1 >/dev/null; } | tail -1)
    times+=("${line% *}")
    [ "${line#* }" -gt "$peak" ] && peak=${line#* }
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")" "$peak"
}

read -r plain plainKb < <(measure)
read -r dedupe dedupeKb < <(measure --dedupe)
removed=$("$convert" -f auto -t ris --dedupe -o /dev/null "$medline" "$csv" 2>&1 | sed -n 's/.*duplicates removed: //p')
printf '%d records, %s duplicates removed\n' "$count" "$removed"
printf 'without --dedupe  %6.2f s  %8d KB\n' "$plain" "$plainKb"
printf 'with --dedupe     %6.2f s  %8d KB  (%.2f x)\n' "$dedupe" "$dedupeKb" "$(echo "$dedupe / $plain" | bc -l)"
