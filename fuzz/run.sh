#!/bin/sh
# Fuzzes each input format's reader into both writers for SECONDS seconds a
# target (default 60) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero when any target finds a crash;
# the input that did it is left in $FUZZ_DIR/findings (default /tmp/nuvoro-fuzz).
# Usage: fuzz/run.sh [SECONDS]
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=${FUZZ_DIR:-/tmp/nuvoro-fuzz}
mkdir -p "$work/findings" || exit 1

sources="
  convert/app_settings.cpp convert/comma_reader.cpp convert/comma_writer.cpp convert/medline_writer.cpp
  convert/progress.cpp convert/record.cpp convert/source_parser.cpp convert/tagged_reader.cpp
  platform/console.cpp platform/critical_error.cpp platform/mouse_driver.cpp platform/program.cpp
  platform/text_stream.cpp platform/video.cpp platform/headless/headless.cpp
  ui/input.cpp ui/popup.cpp ui/screen.cpp ui/str_edit.cpp"
flags="-std=c++20 -g -O1 -fno-exceptions -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"

status=0
format=0
for name in csv brs eric medline psyclit; do
  target=$work/fuzz_$name
  objects=""
  for source in $sources; do objects="$objects $root/$source"; done
  if ! clang++ $flags -DFUZZ_INPUT_FORMAT=$format -o "$target" "$here/convert_fuzzer.cpp" $objects; then
    echo "fuzz: cannot build the $name target" >&2
    exit 2
  fi
  corpus=$work/corpus_$name
  mkdir -p "$corpus"
  cp "$here"/seeds/$name/* "$corpus"/ 2>/dev/null
  echo "fuzz: $name for $seconds s"
  if ! "$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -artifact_prefix="$work/findings/$name-" \
      "$corpus" > "$work/$name.log" 2>&1; then
    echo "fuzz: $name found a problem, see $work/$name.log and $work/findings/" >&2
    status=1
  fi
  tail -n 1 "$work/$name.log"
  format=$((format + 1))
done
exit $status
