#!/bin/sh
# nuvoro-convert from the outside: refusals name the file and the reason on
# one line of standard error (a usage error adds the pointer to --help), exit
# non-zero, and never touch the input.
# Usage: batch_convert_test.sh PATH-TO-nuvoro-convert
convert=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'TI  - One\r\nAU  - Smith J\r\n\r\nTI  - Two' > in.med
cp in.med original.med

# expect STATUS PATTERN command...: the status and the one stderr line.
expect() {
  want=$1 pattern=$2
  shift 2
  "$@" 2> err.txt
  got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want"
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "$* wrote $(wc -l < err.txt) lines on stderr"
  grep -q -- "$pattern" err.txt || fail "$* said '$(cat err.txt)', not '$pattern'"
}

expect 0 "2 references converted" "$convert" --from medline --to csv in.med out.csv
[ "$(cat out.csv)" = "$(printf '"Smith J","One","","","","","","","",""\r\n"","Two","","","","","","","",""\r')" ] ||
  fail "converted text: $(cat out.csv)"
expect 1 "out.csv: file exists" "$convert" --from medline --to csv in.med out.csv
expect 0 "converted" "$convert" --from medline --to csv --append in.med out.csv
[ "$(wc -l < out.csv)" -eq 4 ] || fail "--append keeps the old content in front"
expect 0 "converted" "$convert" --from medline --to csv --replace in.med out.csv
[ "$(wc -l < out.csv)" -eq 2 ] || fail "--replace starts afresh"
expect 1 "missing.med: No such file" "$convert" --from medline --to csv missing.med new.csv
[ -e new.csv ] && fail "an output was made for a missing input"
expect 1 "nodir/x.csv: No such file" "$convert" --from medline --to csv in.med nodir/x.csv
expect 1 "/dev/full: No space left" "$convert" --from medline --to csv --append in.med /dev/full
expect 1 "in.med: input file is output file" "$convert" --from medline --to csv --replace in.med ./in.med
"$convert" --from word --to csv in.med x.csv 2> err.txt
[ $? -eq 2 ] && grep -q "unknown input format: word" err.txt || fail "unknown format: $(cat err.txt)"
cmp -s in.med original.med || fail "the input was touched"

# Text that gives no reference in the chosen format: said, status 3; an
# empty input is no such failure.
expect 3 "nothing in in.med was recognised as ERIC" "$convert" --from eric --to csv in.med /dev/null
expect 3 "nothing in standard input was recognised as Comma-delimited" \
  "$convert" --from csv --to csv - /dev/null < in.med
expect 0 "0 references converted" "$convert" --from medline --to csv - /dev/null < /dev/null

# --from auto refuses what Nuvoro does not read, names what it looks like,
# exits 3, and leaves the output alone: none made, an existing one kept even
# under --replace. The file problems of an output still come first.
printf 'TY  - JOUR\r\nTI  - One\r\nER  - \r\n' > in.ris
printf 'PT J\nAU Smith, J\nTI One\nER\n\nEF\n' > in.wos
printf 'Dear colleague,\nthe list follows.\n' > in.txt
for refused in \
  "in.txt:not recognised (name its format with --from)"; do
  file=${refused%%:*}
  expect 3 "^nuvoro-convert: $file: ${refused#*:}\$" "$convert" --from auto --to csv "$file" new.csv
  [ -e new.csv ] && fail "a refused $file made an output"
  expect 3 "^nuvoro-convert: standard input: ${refused#*:}\$" "$convert" -f auto -t csv - - < "$file"
done
expect 3 "not recognised" "$convert" --from auto --to csv --replace in.txt out.csv
[ "$(wc -l < out.csv)" -eq 2 ] || fail "a refused input emptied the output under --replace"
expect 1 "out.csv: file exists" "$convert" --from auto --to csv in.med out.csv

# Today's downloads: the database detected, then the file's records beside
# the references written, and the records skipped with the reason.
printf 'TY  - JOUR\r\nTI  - One\r\nDB  - Scopus\r\nER  - \r\nTY  - JOUR\r\nAU  - Nobody, A\r\nER  - \r\n' > in.ris
"$convert" --from auto --to csv in.ris - > /dev/null 2> err.txt || fail "in.ris: status $?"
printf 'nuvoro-convert: input detected as RIS (Scopus)\nnuvoro-convert: in.ris: 2 records, 1 reference written\nnuvoro-convert: in.ris: 1 record skipped: no title, no identifier\n' |
  cmp -s - err.txt || fail "in.ris said: $(cat err.txt)"
expect 0 "^nuvoro-convert: standard input: 1 record, 1 reference written\$" "$convert" --from wos --to ris - /dev/null < in.wos
"$convert" -q --from wos --to ris in.wos /dev/null 2> err.txt && [ ! -s err.txt ] || fail "--quiet said: $(cat err.txt)"

expect 1 "nodir/x.csv: No such file" "$convert" --from auto --to csv in.med nodir/x.csv
expect 0 "0 references converted" "$convert" --from auto --to csv - /dev/null < /dev/null
printf 'Title,Authors,Year\n"One","Smith J",1990\n' > in.tab
"$convert" --from auto --to ris in.tab in.ris.out 2> err.txt || fail "a header-row table was refused"
[ "$(cat err.txt)" = "$(printf 'nuvoro-convert: input detected as table\nnuvoro-convert: 1 reference converted')" ] ||
  fail "a header-row table: $(cat err.txt)"
grep -q "^TI  - One" in.ris.out || fail "a header-row table's title: $(cat in.ris.out)"

# A standard stream that is the named file, either way round, or both
# standard streams on one file: refused before anything is written. The
# file-size limit stops a converter that reads back its own output.
expect 1 "cannot write in.med: input file is output file" "$convert" --from medline --to medline --replace - in.med < in.med
(ulimit -f 64; expect 1 "cannot write standard output: input file is output file" \
  timeout 10 "$convert" --from medline --to medline in.med - >> in.med)
(ulimit -f 64; expect 1 "cannot write standard output: input file is output file" \
  timeout 10 "$convert" --from medline --to medline - - < in.med >> in.med)
cmp -s in.med original.med || fail "a standard stream wrote into the input"

# Appending to a file that is there but refuses writing (sysfs refuses
# even root) is no create.
expect 1 "cannot open /sys/kernel/fscaps" "$convert" --from medline --to csv --append in.med /sys/kernel/fscaps
# A run that fails takes away the empty output it created, and only that.
expect 1 "read failed on /proc/self/mem" "$convert" --from medline --to csv /proc/self/mem made.csv
[ -e made.csv ] && fail "a failed run left the empty output it created"
: > kept.csv
expect 1 "read failed on /proc/self/mem" "$convert" --from medline --to csv --append /proc/self/mem kept.csv
[ -e kept.csv ] || fail "a failed run removed an output it did not create"

# Devices and FIFOs hold nothing that could be lost: written without --replace.
expect 0 "2 references converted" "$convert" --from medline --to csv in.med /dev/null
"$convert" --from medline --to medline in.med /dev/stdout 2>/dev/null | grep -q "^TI  - Two." ||
  fail "/dev/stdout as output"
mkfifo pipe && { timeout 10 cat pipe > from_pipe.csv & } && expect 0 "converted" "$convert" --from medline --to csv in.med pipe
wait
[ "$(wc -l < from_pipe.csv)" -eq 2 ] || fail "a FIFO as output got $(wc -l < from_pipe.csv) lines"
mkdir folder
expect 1 "cannot write folder: is a directory" "$convert" --from medline --to csv in.med folder
expect 1 "cannot write folder: is a directory" "$convert" --from medline --to csv --replace in.med folder

"$convert" --from medline --to medline in.med - < /dev/null 2>/dev/null | grep -q "^TI  - Two." ||
  fail "standard output"
"$convert" --from csv --to csv --out-author-sep '' - - < out.csv 2>/dev/null | cmp -s - out.csv ||
  fail "comma-delimited through standard input and output"

[ "$failures" -eq 0 ] && echo "all batch converter checks passed"
exit "$failures"
