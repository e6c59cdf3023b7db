# shellcheck shell=bash
# The rows of run.sh's table, their timed rounds, their instruction counts
# and the table itself; sourced by run.sh, which sets $dir (the tools and
# scratch files), $convert and $head (the builds), $cpu, $rounds and
# $peerRounds, and names the corpora's folders with corpora_of N.

# A group of rows reads one corpus file; its first row, the scan, is the
# yardstick of its ratios. A row is a kind (scan, yard, convert, peer; a
# convert row of the head build is "head"), a name and a command. Each
# command runs in the folder of the corpora of the size at hand with the
# group's file as its standard input; the scan and nuvoro-convert are given
# the file's name instead, as a user gives it (nuvoro-convert reading a
# named file executes a few instructions more than reading its standard
# input: ris -> ris 901 M against 895 M at 20,000 references).
titles=() names=() kinds=() files=() commands=() scans=() bases=()
group() {
  titles+=("${#names[@]}|$1")
  groupFile=$2
}
row() {
  local kind=$1 name=$2
  shift 2
  [ "$kind" = peer ] && ((peerRounds == 0)) && return
  [ "$kind" = scan ] && groupScan=${#names[@]}
  names+=("$name") kinds+=("$kind") files+=("$groupFile") scans+=("$groupScan") bases+=(-1)
  commands+=("$(printf '%q ' "$@")")
}
build_link() {
  mkdir -p "$dir/builds/$1" && ln -sfn "$2" "$dir/builds/$1/nuvoro-convert" && echo "$dir/builds/$1/nuvoro-convert"
}
scan_row() { row scan "memchr scan" "$dir/memchrscan" "$groupFile"; }
# conversion FROM TO: nuvoro-convert from FROM into TO, once with each build.
# The builds run through links of the same length, so that their arguments,
# and so their stack, lie alike: what strcpy executes depends on where its
# strings lie (a few hundred thousand instructions in 2,000 million).
conversion() {
  local base=${#names[@]}
  row convert "$1 -> $2${head:+, base}" "$(build_link base "$convert")" -q --from "$1" --to "$2" "$groupFile" -
  if [ -n "$head" ]; then
    row head "$1 -> $2, head" "$(build_link head "$head")" -q --from "$1" --to "$2" "$groupFile" -
    bases[${#bases[@]} - 1]=$base
  fi
}

# time_rounds FILE: every row once a round, pinned to the core, its input its
# group's file of the timed size and its output /dev/null; the rounds go
# forwards and backwards in turn, so that no row always follows the same
# one. Writes a line "row round wall-seconds cpu-seconds peak-KB" a run.
time_rounds() {
  local in=$(corpora_of "$count") round i order one=$dir/one-$$.txt
  : > "$1"
  for ((round = 1; round <= rounds; ++round)); do
    echo "round $round of $rounds" >&2
    order=$(seq 0 $((${#names[@]} - 1)))
    ((round % 2 == 0)) && order=$(echo "$order" | tac)
    for i in $order; do
      [ "${kinds[i]}" = peer ] && ((round > peerRounds)) && continue
      if (cd "$in" && eval "taskset -c $cpu $(printf '%q' "$dir/measure") $(printf '%q' "${files[i]}") ${commands[i]}") > "$one"; then
        echo "$i $round $(cat "$one")" >> "$1"
      else
        echo "${names[i]} (${files[i]}): the run failed" >&2
      fi
    done
  done
  rm -f "$one"
}

# count_instructions FILE: the instructions of every row but the peers,
# counted by callgrind on the corpora of $countRefs references, output to
# /dev/null, in an environment of PATH alone (the bench's settings would
# move the stack), $countJobs runs side by side (the count does not depend
# on the load); the profiles stay in $dir/callgrind for callgrind_annotate. Writes
# a line "row instructions" a row, the count left empty where the run failed.
count_instructions() {
  local in=$(corpora_of "$countRefs") i
  rm -rf "$dir/callgrind" && mkdir -p "$dir/callgrind" || return 1
  echo "counting instructions with callgrind, $countRefs references" >&2
  for i in "${!names[@]}"; do
    [ "${kinds[i]}" = peer ] && continue
    while (($(jobs -rp | wc -l) >= countJobs)); do wait -n; done
    (cd "$in" && eval "env -i PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file=$(printf '%q' "$(profile_of "$i")") ${commands[i]}" \
      < "${files[i]}" > /dev/null 2> "$(profile_of "$i").err" || echo "the run failed" >> "$(profile_of "$i").err") &
  done
  wait
  : > "$1"
  for i in "${!names[@]}"; do
    [ "${kinds[i]}" = peer ] && continue
    echo "$i $(awk '/Collected :/ { n = $NF } /the run failed/ { n = "" } END { print n }' "$(profile_of "$i").err")" >> "$1"
  done
}
# The profile of row i: its corpus and its name, as a file name.
profile_of() { printf '%s/callgrind/%s.%s' "$dir" "${files[$1]%.*}" "$(echo "${names[$1]}" | tr -cs 'a-zA-Z0-9.\n' -)"; }

# report TIMES COUNTS: the table. Per row the medians of the wall and
# processor times and of their ratios to the group's scan in the same
# round, the largest peak memory, the instructions; a head row adds the
# median of its rounds' ratios to the base's time, and the ratio of the
# instructions.
report() {
  local i meta=$dir/rows-$$.txt timed=$(corpora_of "$count") counted=$(corpora_of "$countRefs")
  : > "$meta"
  for i in "${titles[@]}"; do echo "${i%%|*} ${i#*|}" >> "$meta"; done
  for i in "${!names[@]}"; do
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$i" "${kinds[i]}" "${scans[i]}" "${bases[i]}" \
      "$(wc -c < "$timed/${files[i]}")" "$( [ "$countRefs" -gt 0 ] && wc -c < "$counted/${files[i]}")" "${names[i]}" >> "$meta"
  done
  awk -v heads="${head:+1}" '
    function median(list, n,   i, j, v) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j - 1] > list[j]; j--) { v = list[j]; list[j] = list[j - 1]; list[j - 1] = v }
      return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    # The median over the rounds of row a'"'"'s figure (2 wall, 3 cpu) over row b'"'"'s.
    function ratio(a, b, k,   r, n, list) {
      n = 0
      for (r = 1; r <= last; r++) if ((a, r) in run && (b, r) in run && run[b, r, k] > 0) list[++n] = run[a, r, k] / run[b, r, k]
      return n ? median(list, n) : -1
    }
    FILENAME == ARGV[1] && /\t/ { split($0, f, "\t"); order[++rows] = f[1]; kind[f[1]] = f[2]; scan[f[1]] = f[3]; base[f[1]] = f[4]
                                  bytes[f[1]] = f[5]; countBytes[f[1]] = f[6]; name[f[1]] = f[7]; next }
    FILENAME == ARGV[1] { title[$1] = substr($0, length($1) + 2); next }
    FILENAME == ARGV[2] { run[$1, $2] = 1; run[$1, $2, 2] = $3; run[$1, $2, 3] = $4; if ($5 > peak[$1]) peak[$1] = $5; if ($2 > last) last = $2; next }
    { instructions[$1] = $2 }
    END {
      printf "%-30s %7s %7s %8s %7s %7s %8s %9s %7s", "", "wall s", "cpu s", "MB/s", "x scan", "x cpu", "KB peak", "M instr", "instr/B"
      print heads ? sprintf(" %7s %7s", "x base", "instr x") : ""
      for (o = 1; o <= rows; o++) {
        i = order[o]
        if (i in title) printf "%s, %.1f MB\n", title[i], bytes[i] / 1e6
        n = 0; m = 0
        for (r = 1; r <= last; r++) if ((i, r) in run) { walls[++n] = run[i, r, 2]; cpus[++m] = run[i, r, 3] }
        if (!n) { printf "  %-28s the run failed or was left out\n", name[i]; continue }
        wall = median(walls, n)
        printf "  %-28s %7.3f %7.3f %8.1f %7.2f %7.2f %8d", name[i], wall, median(cpus, m), bytes[i] / 1e6 / wall,
          ratio(i, scan[i], 2), ratio(i, scan[i], 3), peak[i]
        if (instructions[i] != "") printf " %9.1f %7.2f", instructions[i] / 1e6, instructions[i] / countBytes[i]
        else printf " %9s %7s", "-", "-"
        if (kind[i] == "head") {
          printf " %7.3f", ratio(i, base[i], 2)
          if (instructions[i] != "" && instructions[base[i]] > 0) printf " %7.3f", instructions[i] / instructions[base[i]]
        }
        print ""
      }
    }' "$meta" "$1" "$2"
  rm -f "$meta"
}
