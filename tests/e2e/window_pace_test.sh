#!/usr/bin/env bash
# The window's pace: it starts at 200 sweeps a second; typed +, -, Space and
# Tab act on the pace and never reach the simulation, so a run's files are
# those of the same run headless; Space pauses without spinning; a stop
# signal ends a paced window run at once.
#
# Usage: window_pace_test.sh PROGRAM
# Needs Xvfb (xvfb) and xdotool.  Every wait is bounded.
set -u

program=$(realpath "$1")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool timeout cmp
start_display 1024 768

now_ms() { echo $(($(date +%s%N) / 1000000)); }
size_of() { stat -c %s "$work/$1" 2>/dev/null || echo 0; }
# The processor time of the program itself, in clock ticks: it runs as the
# child of `timeout`, whose pid app_pid is.
cpu_ticks() {
    local pid
    pid=$(cat "/proc/$app_pid/task/$app_pid/children" 2>/dev/null)
    awk '{ print $14 + $15 }' "/proc/${pid%% *}/stat" 2>/dev/null || echo 0
}
# larger_than BYTES: pvt.dat has grown past BYTES (asked anew at each try).
larger_than() { [ "$(size_of pvt.dat)" -gt "$1" ]; }

# run_window ARG...: the program in a window, in the background, in $work.
run_window() {
    rm -f "$work"/*.dat "$work"/*.DAT
    (cd "$work" && exec timeout -k 5 200 "$program" "$@" >stdout 2>stderr) &
    app_pid=$!
    focus_window
}

# finish SECONDS: waits that long at most for the program's end; its status.
finish() {
    wait_for "$1" eval '! running' || fail "the program was still running after $1 s"
    wait "$app_pid"
    local status=$?
    app_pid=""
    return "$status"
}

# The files of the same run headless, to compare with.
mkdir "$work/headless"
(cd "$work/headless" && "$program" --headless --seed 5 --sweeps 400) || fail "the headless run failed"

# At the window's own pace, 400 sweeps take about 2 s (399 intervals of
# 5 ms), never less: the pace is a limit.  The files are the headless ones.
started=$(now_ms)
run_window --seed 5 --sweeps 400
finish 60 || fail "a window run of 400 sweeps ended with status $?"
took=$(($(now_ms) - started))
[ "$took" -ge 1990 ] || fail "400 sweeps in a window took $took ms: faster than 200 a second"
for f in pressao.dat pvt.dat; do
    cmp -s "$work/$f" "$work/headless/$f" || fail "$f of the window run differs from the headless run's"
done

# Flat out, the first passes run while the window opens, their writes held
# until it is open: a histogram at pass 1, the table and the record among
# them.  Once written, every file is the headless run's.
early="--seed 5 --sweeps 60000 --key 1:H --key 3000:I --key 9000:H --table t.csv --record r.txt"
mkdir "$work/early" "$work/early-headless"
# shellcheck disable=SC2086
(cd "$work/early-headless" && "$program" --headless $early >/dev/null 2>&1) || fail "the headless run failed"
# shellcheck disable=SC2086
(cd "$work/early" && timeout -k 5 100 "$program" --pace max $early >/dev/null 2>&1) ||
    fail "a flat-out window run ended with status $?"
for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT t.csv r.txt; do
    cmp -s "$work/early/$f" "$work/early-headless/$f" ||
        fail "$f of a flat-out window run differs from the headless run's"
done

# Space pauses a flat-out run: no pass, next to no processor time; Space
# again resumes it.
run_window --seed 5 --pace max
wait_for 30 larger_than 200 || fail "no records came"
timeout 10 xdotool key space || fail "cannot type Space"
sleep 0.3
paused_size=$(size_of pvt.dat)
ticks=$(cpu_ticks)
[ "$ticks" -gt 0 ] || fail "cannot read the program's processor time"
sleep 1
[ "$(size_of pvt.dat)" = "$paused_size" ] || fail "passes ran while paused"
spent=$(($(cpu_ticks) - ticks))
[ "$spent" -lt $(($(getconf CLK_TCK) / 4)) ] || fail "paused, the run spent $spent ticks in a second: it spins"
timeout 10 xdotool key space || fail "cannot type Space"
wait_for 20 larger_than "$paused_size" || fail "Space did not resume the run"
timeout 10 xdotool key Escape || fail "cannot type Escape"
finish 30 || fail "the flat-out run ended with status $?"

# + steps up to flat out: 400 sweeps started at 20 a second (20 s) end at
# once after seven +.  Space twice, Tab, - and + on the way change nothing
# in the files.
run_window --seed 5 --pace 20 --sweeps 400
for key in space space Tab minus plus plus plus plus plus plus plus plus; do
    timeout 10 xdotool key "$key" || fail "cannot type $key"
done
finish 12 || fail "the run stepped up to flat out ended with status $?"
for f in pressao.dat pvt.dat; do
    cmp -s "$work/$f" "$work/headless/$f" || fail "$f differs from the headless run's after the pace keys"
done
[ ! -e "$work/VEL_0.DAT" ] || fail "a pace key reached the simulation"

# A stop signal ends a window run at --pace 0.5 at once, not at its next
# pass 2 s later.
run_window --seed 5 --pace 0.5
sleep 0.3
sent=$(now_ms)
kill -TERM "$app_pid"
finish 10 || fail "SIGTERM ended the paced window run with status $?"
took=$(($(now_ms) - sent))
[ "$took" -lt 1000 ] || fail "the paced window run ended $took ms after SIGTERM"

echo "PASS: the window's pace, its keys and its stop on $DISPLAY"
