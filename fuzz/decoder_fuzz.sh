#!/usr/bin/env bash
# Builds the key and mouse decoder's fuzz target with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it.
#   fuzz/decoder_fuzz.sh [SECONDS]   (default 60; the corpus stays in build-fuzz/)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/build-fuzz"
seconds="${1:-60}"
mkdir -p "$out/decoder_corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$top" "$top/fuzz/decoder_fuzz.cpp" "$top/platform/terminal/input_decoder.cpp" \
  "$top/platform/terminal/cp437.cpp" -o "$out/decoder_fuzz"
# A few real sequences to start from: keys, an SGR and an X10 mouse report, UTF-8.
printf '\033[1;5D\033OP\033[24~\033[[A\033[8^\177a' > "$out/decoder_corpus/keys"
printf '\033[<0;10;5M\033[<35;80;25m\033[M !!' > "$out/decoder_corpus/mouse"
printf '\303\251\342\226\222\033\033x' > "$out/decoder_corpus/text"
exec "$out/decoder_fuzz" -max_total_time="$seconds" -max_len=256 "$out/decoder_corpus"
