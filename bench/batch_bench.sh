#!/bin/sh
# What particulas-batch costs beside the runs it makes, and how it scales:
# on 1, 2, 4, ... cores (each set pinned with taskset), RUNS_PER_CORE runs
# of 30000 sweeps a core, first as the issue's recipe starts them directly
#   seq 0 N-1 | xargs -P J -I{} particulas --headless --quiet --seed {} --sweeps 30000 --output runs/{}
# then as one batch (particulas-batch --jobs J --seed 0-(N-1) -- --sweeps
# 30000, into a new folder), in ROUNDS paired rounds, each figure the
# median of its rounds.  The overhead is the batch's time over the direct
# runs', less one; the scaling on J cores is the batch's runs a second
# over J times its runs a second on one (the work grows with the cores, so
# that each set takes the same time).
#
# Usage: bench/batch_bench.sh [BUILD_DIR] [RUNS_PER_CORE] [ROUNDS] [CORES...]
#   defaults: build, 100, 3, and 1 2 4 8 and every core
# Set PARTICULAS_BATCH_OPTIONS=--xargs to measure it through xargs where
# GNU parallel is installed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
per_core=${2:-100}
rounds=${3:-3}
cores=$(nproc)
if [ $# -gt 3 ]; then
    shift 3
    sets=$*
else
    sets=$(for j in 1 2 4 8; do [ "$j" -lt "$cores" ] && echo $j; done; echo "$cores")
fi
program=$build/bin/particulas
batch=$root/tools/particulas-batch
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/particulas-batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

direct() {
    rm -rf "$work/direct"
    mkdir "$work/direct"
    start=$(now)
    (cd "$work/direct" && seq 0 $(($2 - 1)) | taskset -c "0-$(($1 - 1))" xargs -P "$1" -I{} \
        "$program" --headless --quiet --seed {} --sweeps 30000 --output runs/{})
    elapsed "$start" "$(now)"
}
batched() {
    rm -rf "$work/batch"
    start=$(now)
    # shellcheck disable=SC2086 # the options are words
    taskset -c "0-$(($1 - 1))" "$batch" ${PARTICULAS_BATCH_OPTIONS:-} --jobs "$1" --program "$program" \
        "$work/batch" --seed "0-$(($2 - 1))" -- --sweeps 30000 2>/dev/null
    elapsed "$start" "$(now)"
}

echo "particulas-batch against the same runs started directly: $per_core runs of 30000 sweeps a core, $rounds rounds"
echo "cores  runs  direct s  batch s  overhead  scaling"
one=""
for j in $sets; do
    runs=$((j * per_core))
    : >"$work/d"
    : >"$work/b"
    round=0
    while [ "$round" -lt "$rounds" ]; do
        direct "$j" "$runs" >>"$work/d"
        echo >>"$work/d"
        batched "$j" "$runs" >>"$work/b"
        echo >>"$work/b"
        round=$((round + 1))
    done
    d=$(median <"$work/d")
    b=$(median <"$work/b")
    [ -n "$one" ] || one=$b
    awk -v j="$j" -v n="$runs" -v d="$d" -v b="$b" -v one="$one" -v per="$per_core" 'BEGIN {
        printf "%5d %5d %9.2f %8.2f %8.1f%% %8.3f\n", j, n, d, b, (b / d - 1) * 100, one / b }'
done
