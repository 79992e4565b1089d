#!/usr/bin/env bash
# What a headless run costs besides the sweep, in two builds side by side:
# the program's start (--version; a run of 1 sweep) and a whole run, each
# under `perf stat`, the two builds taking turns round after round so that
# whatever the machine does meanwhile falls on both alike.  Prints, per
# variant and build, the median and the minimum over the rounds of the mean
# wall time perf measured, the median of the rounds' ratios, and the
# shared libraries the dynamic loader mapped.
#
#   bench/start_bench.sh BUILD_DIR BASE_BUILD_DIR [ROUNDS]
#
# With no base build, BUILD_DIR alone is measured.  Needs perf (linux-perf).
set -eu
. "$(dirname "$0")/rounds.sh"
build=$(cd "$1" && pwd)
base=""
[ -z "${2:-}" ] || base=$(cd "$2" && pwd)
rounds=${3:-10}
command -v perf >/dev/null || { echo "perf is not installed (Debian package linux-perf)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Headless is headless, display or not.
unset DISPLAY WAYLAND_DISPLAY

builds=(new)
declare -A program=([new]="$build/bin/particulas")
if [ -n "$base" ]; then
    builds=(base new)
    program[base]="$base/bin/particulas"
    # A build from before the programs were put in bin/.
    [ -x "${program[base]}" ] || program[base]="$base/app/particulas"
fi

names=(version start run)
declare -A arguments=(
    [version]="--version"
    [start]="--headless --quiet --seed 1 --sweeps 1"
    [run]="--headless --quiet --seed 1 --sweeps 100000 --key 7:H --key 3000:I --key 9000:H"
)
# Runs per perf stat: many for a start of milliseconds, a few for a run.
declare -A repeats=([version]=30 [start]=30 [run]=3)

# mean_ms BUILD NAME: the mean wall time of perf's repeats, in ms.
mean_ms() {
    rm -f ./*.dat ./*.DAT
    perf stat -r "${repeats[$2]}" ${program[$1]} ${arguments[$2]} 2>&1 >/dev/null |
        awk '/seconds time elapsed/ { printf "%.3f", $1 * 1000 }'
}

declare -A times
for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do
        for b in "${builds[@]}"; do
            times[$b.$name]="${times[$b.$name]:-} $(mean_ms "$b" "$name")"
        done
    done
done


# The libraries the loader mapped for a run, as LD_DEBUG=files names them.
libraries() {
    rm -f ./*.dat ./*.DAT
    LD_DEBUG=files ${program[$1]} ${arguments[$2]} 2>&1 >/dev/null | grep -c 'generating link map' || true
}

echo "$rounds paired rounds (perf stat: ${repeats[version]} runs a round for a start, ${repeats[run]} for a run):"
for name in "${names[@]}"; do
    for b in "${builds[@]}"; do
        printf '  %-8s %-5s median %9.3f ms  minimum %9.3f ms  libraries mapped %s\n' "$name" "$b" \
            "$(median ${times[$b.$name]})" "$(fastest ${times[$b.$name]})" "$(libraries "$b" "$name")"
    done
    if [ -n "$base" ]; then
        ratios=()
        read -r -a old <<<"${times[base.$name]}"
        read -r -a new <<<"${times[new.$name]}"
        for i in "${!old[@]}"; do ratios+=("$(awk -v a="${new[$i]}" -v b="${old[$i]}" 'BEGIN { print a / b }')"); done
        printf '  %-8s new / base, median of the rounds: %.3f\n' "$name" "$(median "${ratios[@]}")"
    fi
done
