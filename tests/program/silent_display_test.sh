#!/bin/bash
# A display that takes the connection and never answers (a stopped or wedged
# X server): the start must not hang.  It ends by itself within a few
# seconds, and at once on SIGINT, SIGTERM or SIGHUP, each time with the old
# BGI text on stdout, status 255, no file made, and one line of ours on
# stderr that says why.
#
# Usage: silent_display_test.sh PROGRAM SILENT_DISPLAY
set -u
. "$(dirname "$0")/../support/shell_test.sh"

program=$(realpath "$1")
silent=$(realpath "$2")
scratch silent-display
display_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A display number that nothing holds, high enough to be clear of the
# virtual displays of the window tests.
n=4100
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do
    n=$((n + 1))
done
timeout -k 5 300 "$silent" "$n" >"$work/display.log" 2>&1 &
display_pid=$!
for _ in $(seq 100); do
    grep -q ready "$work/display.log" && break
    sleep 0.1
done
grep -q ready "$work/display.log" || { echo "FAIL: the silent display did not start: $(cat "$work/display.log")"; exit 1; }

bgi=$(printf '\r\nBGI Error: Graphics not initialized (use '"'"'initgraph'"'"')\r\n\r\n' | od -An -c)
head="particulas: no window could be opened: "
tail="; --headless runs without a window"

# check LABEL STATUS EXPECTED_REASON: what the last run left.
check() {
    [ "$2" = 255 ] || fail "$1: status $2, want 255"
    [ "$(od -An -c <"$work/out")" = "$bgi" ] || { fail "$1: stdout is not the BGI text"; od -c "$work/out"; }
    printf '%s\n' "$head$3$tail" >"$work/expected"
    cmp -s "$work/err" "$work/expected" ||
        { fail "$1: stderr is not the one line"; echo "--- expected:"; cat -A "$work/expected";
          echo "--- got:"; cat -A "$work/err"; }
    [ -z "$(ls -A "$work/run")" ] || fail "$1: it made $(ls -A "$work/run")"
}

# start: the program on the silent display, in the background.
start() {
    rm -rf "$work/run"
    mkdir "$work/run"
    (cd "$work/run" && exec env -u WAYLAND_DISPLAY DISPLAY=":$n" SDL_VIDEODRIVER=x11 \
        timeout -s KILL 60 "$program" --seed 1 --sweeps 10 >"$work/out" 2>"$work/err") &
    app_pid=$!
}

# Left alone, it gives up on the display within a few seconds (5 s, and a
# generous margin for a busy machine), not never.
start
started=$(date +%s%N)
wait "$app_pid"
status=$?
app_pid=""
took_ms=$((($(date +%s%N) - started) / 1000000))
check "left alone" "$status" "the X display \":$n\" does not answer (nothing came back from it in 5 s)"
[ "$took_ms" -lt 15000 ] || fail "left alone, it waited $took_ms ms for the display"

# A stop signal during that wait ends it at once.
for signal in INT TERM HUP; do
    connections=$(grep -c connected "$work/display.log")
    start
    for _ in $(seq 100); do
        [ "$(grep -c connected "$work/display.log")" -gt "$connections" ] && break
        sleep 0.1
    done
    sleep 0.2
    sent=$(date +%s%N)
    kill -"$signal" "$app_pid"
    wait "$app_pid"
    status=$?
    app_pid=""
    took_ms=$((($(date +%s%N) - sent) / 1000000))
    check "SIG$signal" "$status" "stopped while waiting for the X display \":$n\" to answer"
    [ "$took_ms" -lt 2000 ] || fail "SIG$signal: it ended $took_ms ms after the signal"
done

finish
