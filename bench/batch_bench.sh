#!/bin/sh
# What particulas-batch costs beside the runs it makes, and how it scales:
# on 1, 2, 4, ... cores (each set pinned with taskset), RUNS_PER_CORE runs
# of 30000 sweeps a core, first started directly, as by hand
#   seq 0 N-1 | xargs -P J -I{} particulas --headless --quiet --seed {} --sweeps 30000 --output runs/{}
# then as one batch (particulas-batch --jobs J --seed 0-(N-1) -- --sweeps
# 30000, into a new folder), in ROUNDS paired rounds, each figure the
# median of its rounds.  The overhead is the batch's time over the direct
# runs', less one, in wall time and in CPU time (user and system, of every
# process of it: what other work on a shared machine does not change).
# The scaling on J cores is the runs a second over J times the runs a
# second on one (the work grows with the cores, so that each set takes the
# same time), of the batch and of the direct runs: on a machine that
# others use too, the second shows what the machine gives, the first what
# the batch keeps of it.
#
# Usage: bench/batch_bench.sh [BUILD_DIR] [RUNS_PER_CORE] [ROUNDS] [CORES...]
#   defaults: build, 100, 3, and 1 2 4 8 and every core
# Set PARTICULAS_BATCH_OPTIONS=--xargs to measure it through xargs where
# GNU parallel is installed.
set -eu
. "$(dirname "$0")/rounds.sh"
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

# "wall cpu" seconds of a command, every process of it that was waited for
# counted.
timed() {
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}

direct() {
    rm -rf "$work/direct"
    mkdir "$work/direct"
    cd "$work/direct"
    # shellcheck disable=SC2016 # the inner shell's own arguments
    timed sh -c 'seq 0 $(($2 - 1)) | taskset -c "0-$(($1 - 1))" xargs -P "$1" -I{} \
        "$3" --headless --quiet --seed {} --sweeps 30000 --output runs/{}' sh "$1" "$2" "$program"
    cd "$work"
}
batched() {
    rm -rf "$work/batch"
    # shellcheck disable=SC2086 # the options are words
    timed taskset -c "0-$(($1 - 1))" "$batch" ${PARTICULAS_BATCH_OPTIONS:-} --jobs "$1" --program "$program" \
        "$work/batch" --seed "0-$(($2 - 1))" -- --sweeps 30000
}

echo "particulas-batch against the same runs started directly: $per_core runs of 30000 sweeps a core, $rounds rounds"
echo "             wall time, s          CPU time, s           scaling"
echo "cores  runs  direct  batch   over   direct  batch   over   batch  direct"
one_b=""
one_d=""
for j in $sets; do
    runs=$((j * per_core))
    : >"$work/d"
    : >"$work/b"
    round=0
    while [ "$round" -lt "$rounds" ]; do
        direct "$j" "$runs" >>"$work/d"
        batched "$j" "$runs" >>"$work/b"
        round=$((round + 1))
    done
    d=$(median $(cut -d' ' -f1 "$work/d"))
    b=$(median $(cut -d' ' -f1 "$work/b"))
    dc=$(median $(cut -d' ' -f2 "$work/d"))
    bc=$(median $(cut -d' ' -f2 "$work/b"))
    [ -n "$one_b" ] || one_b=$b
    [ -n "$one_d" ] || one_d=$d
    awk -v j="$j" -v n="$runs" -v d="$d" -v b="$b" -v dc="$dc" -v bc="$bc" -v ob="$one_b" -v od="$one_d" 'BEGIN {
        printf "%5d %5d %7.2f %6.2f %5.1f%% %8.2f %6.2f %5.1f%% %7.3f %7.3f\n",
            j, n, d, b, (b / d - 1) * 100, dc, bc, (bc / dc - 1) * 100, ob / b, od / d }'
done
