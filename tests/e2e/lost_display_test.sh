#!/usr/bin/env bash
# Losing the display ends the run as ESC does: the X server killed under a
# running window leaves both data files complete, one line of ours on
# stderr and nothing of Xlib's, and status 4, flat out and at the window's
# own pace alike.
#
# Usage: lost_display_test.sh PROGRAM
set -u

program=$(realpath "$1")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool timeout

# pace | records to wait for before the display goes
for entry in "max|20" "200|1"; do
    pace=${entry%%|*}
    records=${entry#*|}
    # A display of its own each time; the number of the last one, gone, is
    # not to be read back as this one's.
    rm -f "$work/display"
    start_display 1024 768
    rm -f "$work"/*.dat
    (cd "$work" && exec timeout -k 5 200 "$program" --seed 3 --pace "$pace" >stdout 2>stderr) &
    app_pid=$!
    [ -n "$(find_window)" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared"
    has_records() { [ "$(wc -l <"$work/pvt.dat" 2>/dev/null || echo 0)" -ge "$records" ]; }
    wait_for 60 has_records || fail "--pace $pace: fewer than $records records within a minute"

    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_for 30 eval '! running' || fail "--pace $pace: the program did not end when its display went"
    expect_status 4 "--pace $pace"

    expected="particulas: lost the display: the connection to the X display \"$DISPLAY\" broke; the run ended as on ESC, with its files complete"
    [ "$(cat "$work/stderr")" = "$expected" ] || fail "--pace $pace: stderr is not our one line"
    pressure_lines=$(grep -c $'\r$' "$work/pressao.dat")
    pvt_lines=$(grep -c $'\r$' "$work/pvt.dat")
    [ "$pressure_lines" -ge "$records" ] || fail "--pace $pace: pressao.dat has $pressure_lines lines"
    [ "$pressure_lines" = "$pvt_lines" ] || fail "--pace $pace: pressao.dat has $pressure_lines lines, pvt.dat $pvt_lines"
    for f in pressao.dat pvt.dat; do
        [ "$(wc -l <"$work/$f")" = "$pvt_lines" ] || fail "--pace $pace: $f has a line without CR LF"
        [ "$(tail -c 2 "$work/$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "--pace $pace: $f ends mid-line"
    done
    echo "--pace $pace: the display went after $pvt_lines records; status 4, our line, whole files"
done
echo "PASS: a lost display ends the run as ESC"
