#!/usr/bin/env bash
# Builds Nuvoro and runs every test: the unit and end-to-end tests, then the
# unit tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
# NUVORO_WERROR=ON in the environment makes every warning fail both builds.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
werror="-DNUVORO_WERROR=${NUVORO_WERROR:-OFF}"
bash "$top/scripts/deps.sh" --tests

cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" >/dev/null
ninja -C "$top/build-test"
(cd "$top/build-test" && ctest --output-on-failure -j "$jobs")

cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUVORO_SANITIZE=ON "$werror" >/dev/null
ninja -C "$top/build-asan"
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -LE e2e)
