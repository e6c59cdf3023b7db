#!/bin/sh
# Runs every fuzz target for SECONDS seconds (default 60) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer: each input
# format's reader into both specified writers, each full output (RIS,
# BibTeX, the table) from any input format, format detection, the input
# stream's decoding, the terminal's key and mouse decoder, and the
# help-file reader. Exits non-zero when any target finds a problem;
# its log and the input that did it stay in $FUZZ_DIR (default
# /tmp/nuvoro-fuzz), as do the corpora, which later runs go on from. The
# build is build-fuzz in the checkout.
# Usage: fuzz/run.sh [SECONDS]
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=${FUZZ_DIR:-/tmp/nuvoro-fuzz}
# The build stays beside the checkout it comes from: one cache per source tree.
build=$root/build-fuzz
targets="csv brs eric medline psyclit ris bibtex table detect decoding decoder help"
mkdir -p "$work/findings" || exit 1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUVORO_SANITIZE=ON -DNUVORO_FUZZ=ON -DNUVORO_TESTS=OFF \
  > "$work/build.log" 2>&1 &&
  ninja -C "$build" $(for name in $targets; do printf 'fuzz_%s ' "$name"; done) >> "$work/build.log" 2>&1 ||
  { echo "fuzz: cannot build the targets, see $work/build.log" >&2; exit 2; }

# A few real sequences for the decoder to start from: keys, an SGR and an
# X10 mouse report, UTF-8.
mkdir -p "$work/corpus_decoder"
printf '\033[1;5D\033OP\033[24~\033[[A\033[8^\177a' > "$work/corpus_decoder/keys"
printf '\033[<0;10;5M\033[<35;80;25m\033[M !!' > "$work/corpus_decoder/mouse"
printf '\303\251\342\226\222\033\033x' > "$work/corpus_decoder/text"

status=0
for name in $targets; do
  corpus=$work/corpus_$name
  mkdir -p "$corpus"
  # The full outputs start from one set of downloads, a header byte each.
  case $name in ris|bibtex|table) seeds=$here/seeds/full ;; *) seeds=$here/seeds/$name ;; esac
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/
  echo "fuzz: $name for $seconds s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
      -artifact_prefix="$work/findings/$name-" "$corpus" > "$work/$name.log" 2>&1; then
    echo "fuzz: $name found a problem, see $work/$name.log and $work/findings/" >&2
    status=1
  fi
  tail -n 1 "$work/$name.log"
done
exit $status
