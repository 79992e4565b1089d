#!/usr/bin/env bash
# A window run recorded with real key events, replayed without a window and
# in one: the same bytes in every data file.  The window run is seeded from the clock,
# and its keys come from xdotool at whatever passes they happen to reach it,
# so only the record can say what they were.
#
# Usage: replay_test.sh PROGRAM
# Needs Xvfb (xvfb) and xdotool.
set -u

program=$(realpath "$1")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool cmp timeout

start_display 1024 768
mkdir "$work/window" "$work/replay"
(cd "$work/window" && exec timeout -k 5 200 "$program" --record rec.txt >../stdout 2>../stderr) &
app_pid=$!

focus_window

records() { wc -l <"$work/window/pvt.dat" 2>/dev/null || echo 0; }
has_records() { [ "$(records)" -ge "$1" ]; }

# h, I, h and Escape, each once the run has gone on a little.
wait_for 60 has_records 2 || fail "no measurement was written within a minute"
timeout 10 xdotool key h || fail "cannot type h"
wait_for 20 test -s "$work/window/VEL_0.DAT" || fail "h wrote no VEL_0.DAT"
timeout 10 xdotool key I || fail "cannot type I"
wait_for 60 has_records $(($(records) + 1)) || fail "no measurement after I"
timeout 10 xdotool key h || fail "cannot type h"
wait_for 20 test -s "$work/window/VEL_1.DAT" || fail "the second h wrote no VEL_1.DAT"
wait_for 60 has_records $(($(records) + 1)) || fail "no measurement after the second h"
timeout 10 xdotool key Escape || fail "cannot type Escape"
wait_for 30 eval '! running' || fail "the program did not end on Escape"
expect_status 0

record=$work/window/rec.txt
for code in 104 73 27; do
    grep -q "^key [0-9]* $code"$'\r'"\$" "$record" || fail "the record holds no key code $code: $(cat "$record")"
done
[ "$(grep -c '^key ' "$record")" = 4 ] || fail "the record holds other keys than h, I, h, Escape: $(cat "$record")"
tail -n 1 "$record" | grep -q '^end [0-9]* esc'$'\r''$' || fail "the record does not end with ESC: $(tail -n 1 "$record")"

(cd "$work/replay" && timeout -k 5 100 "$program" --headless --replay ../window/rec.txt >../stdout 2>../stderr) ||
    fail "the replay failed"
for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT; do
    cmp -s "$work/window/$f" "$work/replay/$f" || fail "$f of the replay differs from the window run's"
done
[ ! -e "$work/replay/VEL_2.DAT" ] || fail "the replay wrote a third histogram"

# Replayed in a window as well: it ends by itself where the record ends, with
# the same bytes, and records the same record.  As fast as it goes, so that
# a pace the window keeps by default does not draw it out.
mkdir "$work/window-replay"
(cd "$work/window-replay" &&
    exec timeout -k 5 100 "$program" --pace 1000000 --replay ../window/rec.txt --record rec.txt >../stdout 2>../stderr) ||
    fail "the replay in a window failed"
for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT rec.txt; do
    cmp -s "$work/window/$f" "$work/window-replay/$f" || fail "$f of the replay in a window differs from the window run's"
done

echo "PASS: a window run of $(records) measurements and 4 keys replayed byte for byte"
