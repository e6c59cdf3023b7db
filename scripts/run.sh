#!/usr/bin/env bash
# Builds Nuvoro and starts it; arguments go to the program ("/A" for monochrome).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVORO_TESTS=OFF >/dev/null
ninja -C "$top/build" nuvoro nuvoro-convert >/dev/null
exec "$top/build/bin/nuvoro" "$@"
