# What the bench scripts share, sourced with their arguments: the path of
# nuvoro-convert and the references (the arguments), the corpora's folder
# (BENCH_DIR) and the core (BENCH_CPU, default the last one).
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
convert=${1:-$here/../build/bin/nuvoro-convert}
count=${2:-100000}
dir=${BENCH_DIR:-/tmp/nuvoro-bench}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
