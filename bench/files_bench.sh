#!/usr/bin/env bash
# What the files cost a headless run, in paired rounds: each round runs
# every variant, one after the other, so that whatever the machine does
# meanwhile falls on all of them alike; each ratio is the median over the
# rounds of that round's ratio, and beside it the ratio of the fastest runs.
#
#   none        the data files alone
#   H           and a histogram every 100 passes, each a new file
#   H again     the same in a folder that holds the last run's files: each
#               histogram empties an earlier one and crosses it out of
#               earlier-histograms.txt
#   table       and --table
#
# Then, with strace installed, the system calls of each variant (strace -c,
# one run each).  Each time is hyperfine's median of 3 runs when hyperfine
# is installed, else one run timed by date.  Pin it on a shared machine:
#
#   taskset -c 8-11 bench/files_bench.sh [BUILD_DIR] [SWEEPS] [ROUNDS]
set -eu
. "$(dirname "$0")/rounds.sh"
build=$(cd "${1:-build}" && pwd)
sweeps=${2:-200000}
rounds=${3:-7}
program="$build/bin/particulas"
[ -x "$program" ] || program="$build/particulas"  # a bare copy of the program
run="$program --headless --quiet --seed 1 --sweeps $sweeps"
histograms=$((sweeps / 100))
keys=$(seq 100 100 "$sweeps" | sed 's/^/--key /; s/$/:H/' | tr '\n' ' ')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

names=(none H H_again table)
declare -A command=(
    [none]="$run"
    [H]="$run $keys"
    [H_again]="$run $keys"
    [table]="$run --table t.csv"
)
# Each variant in a folder of its own, emptied before each run but H again's.
declare -A empty=([none]=yes [H]=yes [H_again]=no [table]=yes)
for name in "${names[@]}"; do
    mkdir "$work/$name"
    (cd "$work/$name" && ${command[$name]} >/dev/null 2>&1)
done
for name in H H_again table; do cmp "$work/$name/pressao.dat" "$work/none/pressao.dat"; done
cmp "$work/H/VEL_$((histograms - 1)).DAT" "$work/H_again/VEL_$((histograms - 1)).DAT"

# seconds NAME: the wall time of a run of variant NAME, in seconds.
seconds() {
    local clear="true"
    cd "$work/$1"
    [ "${empty[$1]}" = no ] || clear="find . -maxdepth 1 -type f -delete"
    if command -v hyperfine >/dev/null; then
        hyperfine --style none --runs 3 --prepare "$clear" --export-csv "$work/$1.csv" "${command[$1]}" >/dev/null 2>>"$work/hyperfine.log"
        awk -F, 'NR == 2 { print $4 }' "$work/$1.csv"
    else
        $clear
        local start end
        start=$(date +%s%N)
        ${command[$1]} >/dev/null 2>&1
        end=$(date +%s%N)
        echo "scale=6; ($end - $start) / 1000000000" | bc
    fi
}

declare -A times
for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do times[$name]="${times[$name]:-} $(seconds "$name")"; done
done

# ratio A B: A's time over B's, the median of the rounds' ratios and the
# ratio of the fastest runs.
ratio() {
    local values=() i a b
    for i in $(seq "$rounds"); do
        a=$(echo ${times[$1]} | cut -d ' ' -f "$i")
        b=$(echo ${times[$2]} | cut -d ' ' -f "$i")
        values+=("$(echo "scale=6; $a / $b" | bc)")
    done
    printf '%.3f (fastest runs %.3f)' "$(median "${values[@]}")" \
        "$(echo "scale=6; $(fastest ${times[$1]}) / $(fastest ${times[$2]})" | bc)"
}
# each A B COUNT: what one of COUNT things costs, from the fastest runs, in µs.
each() { echo "scale=1; 1000000 * ($(fastest ${times[$1]}) - $(fastest ${times[$2]})) / $3" | bc; }

rows=$((sweeps / 200))
timer="one run each, timed by date"
command -v hyperfine >/dev/null && timer="hyperfine's median of 3 runs each"
echo "$rounds paired rounds of $sweeps sweeps ($timer):"
printf '  %-34s %.3f s (fastest %.3f s)\n' "the data files alone" "$(median ${times[none]})" "$(fastest ${times[none]})"
printf '  %-34s %s, %s µs a histogram\n' "H every 100 passes / none" "$(ratio H none)" "$(each H none $histograms)"
printf '  %-34s %s, %s µs a histogram\n' "the same over the last run's / none" "$(ratio H_again none)" \
    "$(each H_again none $histograms)"
printf '  %-34s %s, %s µs a row\n' "--table / none" "$(ratio table none)" "$(each table none $rows)"

command -v strace >/dev/null || exit 0
echo
echo "system calls of one run (strace -c -f), the most frequent:"
for name in "${names[@]}"; do
    cd "$work/$name"
    [ "${empty[$name]}" = no ] || find . -maxdepth 1 -type f -delete
    strace -c -f -o "$work/$name.strace" ${command[$name]} >/dev/null 2>&1
    printf '  %-8s %s\n' "$name" "$(awk '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ { print $4, $NF }' "$work/$name.strace" |
        sort -rn | head -n 7 | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')"
done
