#!/usr/bin/env bash
# Closing the window ends the run as ESC does: the program ends with status
# 0, and both data files are complete, with one line each per measurement.
#
# Usage: window_close_test.sh PROGRAM CLOSE_WINDOW
set -u

program=$(realpath "$1")
close_window=$(realpath "$2")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool timeout

start_display 1024 768
(cd "$work" && exec timeout -k 5 200 "$program" --seed 3 >stdout 2>stderr) &
app_pid=$!

wid=$(find_window)
[ -n "$wid" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared"

# Let a few measurements be made, then close the window.
has_records() { [ "$(wc -l <"$work/pvt.dat" 2>/dev/null || echo 0)" -ge 3 ]; }
wait_for 60 has_records || fail "no measurement was written within a minute"
"$close_window" "$wid" || fail "cannot send the close request"
wait_for 30 eval '! running' || fail "the program did not end when its window was closed"
expect_status 0

pressure_lines=$(grep -c $'\r$' "$work/pressao.dat")
pvt_lines=$(grep -c $'\r$' "$work/pvt.dat")
[ "$pressure_lines" -ge 3 ] || fail "pressao.dat has $pressure_lines lines"
[ "$pressure_lines" = "$pvt_lines" ] || fail "pressao.dat has $pressure_lines lines, pvt.dat $pvt_lines"
[ "$(wc -l <"$work/pvt.dat")" = "$pvt_lines" ] || fail "pvt.dat has a line without CR LF"
[ "$(tail -c 2 "$work/pressao.dat" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "pressao.dat ends mid-line"

# Closing the window of a slow run ends it at once, not at its next pass
# (2 s later at --pace 0.5).
rm -f "$work"/*.dat
(cd "$work" && exec timeout -k 5 200 "$program" --seed 3 --pace 0.5 >stdout 2>stderr) &
app_pid=$!
wid=$(find_window)
[ -n "$wid" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared at --pace 0.5"
sleep 0.3
sent=$(($(date +%s%N) / 1000000))
"$close_window" "$wid" || fail "cannot send the close request"
wait_for 30 eval '! running' || fail "the program did not end when its window was closed at --pace 0.5"
took=$(($(date +%s%N) / 1000000 - sent))
expect_status 0 "--pace 0.5"
[ "$took" -lt 1000 ] || fail "--pace 0.5: the run ended $took ms after the close request"

echo "PASS: closing the window ended the run with $pvt_lines records in each file, and a slow run at once"
