#!/usr/bin/env bash
# The md5 of every output of nuvoro-convert over a folder of downloads: each
# file read as each input format (auto included), into each output, with and
# without --blank-lines, with the exit status and what standard error said.
# Two runs of it before and after a change that must keep every byte are
# compared with diff.
# Usage: scripts/checksums.sh NUVORO-CONVERT FOLDER... > sums.txt
set -u
convert=${1:?usage: checksums.sh NUVORO-CONVERT FOLDER...}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in "$@"; do
  find "$folder" -type f ! -name '*.md' | LC_ALL=C sort | while read -r file; do
    for from in csv brs eric medline psyclit auto; do
      for to in csv medline ris bibtex table; do
        for blank in "" --blank-lines; do
          "$convert" --from "$from" --to "$to" $blank --replace "$file" "$work/out" 2>"$work/err"
          status=$?
          # The file's own path is not part of what is compared.
          sed "s|$file|FILE|g" "$work/err" > "$work/said"
          # A refused run leaves no output at all.
          sum=none
          [ -e "$work/out" ] && sum=$(md5sum < "$work/out" | cut -c1-32)
          printf '%s %s %s %s %s %s %s\n' "$sum" \
            "$(md5sum < "$work/said" | cut -c1-32)" "$status" "$from" "$to" "${blank:-plain}" \
            "${file#"$folder"/}"
          rm -f "$work/out"
        done
      done
    done
  done
done
