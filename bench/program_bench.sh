#!/usr/bin/env bash
# Times the whole program in one paired run: each round runs every variant
# once, one after the other, so that whatever the machine does meanwhile
# falls on all of them alike, and each ratio is the median over the rounds
# of that round's ratio, and beside it the ratio of the fastest runs.  Before that, every variant must write the bytes
# the plain step writes.
#
#   headless fast / plain   the fast sweep against the plain step, whole
#                           runs and with each program's start-up left out
#   screenshot / headless   --screenshot: the box drawn once, at the end
#   window / headless       a window run flat out (--pace max), under Xvfb
#                           when there is no display, whole runs; beside it
#                           the time a window takes to open (a run of 1
#                           sweep), which a longer run's passes overlap
#   paced window            processor time / wall time of a window at
#                           --pace 20 (and at its own pace, 200), whole runs
#
#   bench/program_bench.sh [BUILD_DIR] [SWEEPS] [ROUNDS]
set -eu
. "$(dirname "$0")/rounds.sh"
build=$(cd "${1:-build}" && pwd)
sweeps=${2:-100000}
rounds=${3:-5}
fast="$build/bin/particulas"
plain="$build/bin/particulas-plain"
keys="--seed 1 --sweeps $sweeps --key 7:H --key 3000:I --key 9000:H"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display for the window: the one there is, or a virtual one.
if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb (Debian package xvfb)" >&2; exit 1; }
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$work/display")"
    export SDL_VIDEODRIVER=x11
    unset WAYLAND_DISPLAY
    display_said="Xvfb $DISPLAY"
else
    display_said="the display $DISPLAY"
fi

# The variants: name, then the command.
names=(fast plain screenshot window fast_start plain_start window_start)
declare -A command=(
    [fast]="$fast --headless $keys"
    [plain]="$plain --headless $keys"
    [screenshot]="$fast --headless $keys --screenshot shot.png"
    [window]="$fast $keys --pace max"
    [fast_start]="$fast --headless --seed 1 --sweeps 1"
    [plain_start]="$plain --headless --seed 1 --sweeps 1"
    [window_start]="$fast --seed 1 --sweeps 1 --pace max"
)

# The same bytes whatever the variant.
for name in fast plain screenshot window; do
    mkdir "$work/$name"
    (cd "$work/$name" && ${command[$name]} >/dev/null)
done
for name in fast screenshot window; do
    for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT; do
        cmp "$work/$name/$f" "$work/plain/$f"
    done
done
echo "outputs byte-identical: fast, plain, screenshot, window ($sweeps sweeps)"

# seconds COMMAND...: wall-clock seconds of one run, in the current folder.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc
}

mkdir "$work/runs"
cd "$work/runs"
declare -A times
for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do
        rm -f ./*.dat ./*.DAT shot.png
        times[$name]="${times[$name]:-} $(seconds ${command[$name]})"
    done
done

# ratio EXPRESSION: its median over the rounds, then, in brackets, its value
# from the fastest run of each variant; $name[i] stands for the time of
# variant name in round i.  A busy host only ever slows a run, and slows a
# short run more in proportion than a long one, so the second is the figure
# that a quiet machine gives; the first shows how much the host moved them.
ratio() {
    local values=() i name t
    for i in $(seq "$rounds"); do
        local expression=$1
        for name in "${names[@]}"; do
            t=$(echo ${times[$name]} | cut -d ' ' -f "$i")
            expression=${expression//\$$name\[i\]/$t}
        done
        values+=("$(echo "scale=6; $expression" | bc)")
    done
    local at_fastest=$1
    for name in "${names[@]}"; do
        at_fastest=${at_fastest//\$$name\[i\]/$(fastest ${times[$name]})}
    done
    printf '%.3f (fastest runs %.3f)' "$(median "${values[@]}")" "$(echo "scale=6; $at_fastest" | bc)"
}

echo
echo "median over $rounds paired rounds of $sweeps sweeps (window on $display_said):"
printf '  %-42s %.3f s (fastest %.3f s)\n' "headless run" "$(median ${times[fast]})" "$(fastest ${times[fast]})"
printf '  %-42s %s\n' "headless fast / plain" "$(ratio '$fast[i] / $plain[i]')"
printf '  %-42s %s\n' "headless fast / plain, start-up left out" \
    "$(ratio '($fast[i] - $fast_start[i]) / ($plain[i] - $plain_start[i])')"
printf '  %-42s %s\n' "screenshot / headless" "$(ratio '$screenshot[i] / $fast[i]')"
printf '  %-42s %s\n' "window / headless, whole runs" "$(ratio '$window[i] / $fast[i]')"
printf '  %-42s %.3f s (headless %.3f s)\n' "a run of 1 sweep: window" "$(median ${times[window_start]})" \
    "$(median ${times[fast_start]})"

# The processor time of a paced window over its wall time, start-up and
# all: bash's `time` reports both for the run.
TIMEFORMAT='%R %U %S'
for pace_sweeps in "20 100" "200 1000"; do
    set -- $pace_sweeps
    rm -f ./*.dat ./*.DAT
    read -r real user sys < <({ time "$fast" --seed 1 --pace "$1" --sweeps "$2" >/dev/null; } 2>&1)
    printf '  %-42s %s%% of a core (%s s of processor time in %s s)\n' "window at --pace $1, CPU" \
        "$(echo "scale=1; 100 * ($user + $sys) / $real" | bc)" "$(echo "$user + $sys" | bc)" "$real"
done
