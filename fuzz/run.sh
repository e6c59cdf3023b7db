#!/bin/sh
# Runs every fuzz target for SECONDS seconds (default 60) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer: each input
# format's reader into both writers, the terminal's key and mouse decoder,
# and the help-file reader. Exits non-zero when any target finds a problem;
# its log and the input that did it stay in $FUZZ_DIR (default
# /tmp/nuvoro-fuzz), as do the corpora, which later runs go on from.
# Usage: fuzz/run.sh [SECONDS]
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=${FUZZ_DIR:-/tmp/nuvoro-fuzz}
build=$work/build
mkdir -p "$work/findings" || exit 1

# The libraries as CMake lists them, instrumented for the fuzzer.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUVORO_SANITIZE=ON -DNUVORO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link > "$work/build.log" 2>&1 &&
  ninja -C "$build" nuvoro_shell nuvoro_headless nuvoro_terminal >> "$work/build.log" 2>&1 ||
  { echo "fuzz: cannot build the libraries, see $work/build.log" >&2; exit 2; }
libraries="$build/shell/libnuvoro_shell.a $build/convert/libnuvoro_run.a $build/convert/libnuvoro_convert.a
  $build/ui/libnuvoro_ui.a $build/convert/libnuvoro_settings.a $build/platform/libnuvoro_headless.a"
flags="-std=c++20 -g -O1 -fno-exceptions -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"

# link NAME SOURCE [FLAGS-AND-LIBRARIES...]
link() {
  name=$1 source=$2
  shift 2
  clang++ $flags -o "$work/fuzz_$name" "$here/$source" "$@" ||
    { echo "fuzz: cannot build the $name target" >&2; exit 2; }
}

format=0
for name in csv brs eric medline psyclit; do
  link "$name" convert_fuzzer.cpp -DFUZZ_INPUT_FORMAT=$format $libraries
  format=$((format + 1))
done
link decoder input_decoder_fuzzer.cpp "$build/platform/terminal/libnuvoro_terminal.a"
link help help_fuzzer.cpp $libraries

# A few real sequences for the decoder to start from: keys, an SGR and an
# X10 mouse report, UTF-8.
mkdir -p "$work/corpus_decoder"
printf '\033[1;5D\033OP\033[24~\033[[A\033[8^\177a' > "$work/corpus_decoder/keys"
printf '\033[<0;10;5M\033[<35;80;25m\033[M !!' > "$work/corpus_decoder/mouse"
printf '\303\251\342\226\222\033\033x' > "$work/corpus_decoder/text"

status=0
for name in csv brs eric medline psyclit decoder help; do
  corpus=$work/corpus_$name
  mkdir -p "$corpus"
  [ -d "$here/seeds/$name" ] && cp "$here/seeds/$name"/* "$corpus"/
  echo "fuzz: $name for $seconds s"
  if ! "$work/fuzz_$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
      -artifact_prefix="$work/findings/$name-" "$corpus" > "$work/$name.log" 2>&1; then
    echo "fuzz: $name found a problem, see $work/$name.log and $work/findings/" >&2
    status=1
  fi
  tail -n 1 "$work/$name.log"
done
exit $status
