#!/usr/bin/env bash
# The window shows a frame of any size at one whole scale: the 640 x 480
# picture with something beside it (a panel, 960 x 480 here) as well as the
# picture alone, and follows a frame that changes size.
#
# Usage: frame_sizes_test.sh SHOW_FRAMES
set -u

program=$(realpath "$1")
. "$(dirname "$0")/display.sh"
need_tools Xvfb xdotool import convert

# 2000 x 1000 fits 960 x 480 twice and 640 x 480 twice.
start_display 2000 1000
mkfifo "$work/in"
(exec timeout -k 5 100 "$program" 960 480 640 480 <"$work/in" >"$work/stdout" 2>"$work/stderr") &
app_pid=$!
exec 4>"$work/in"

# expect_frame WIDTH HEIGHT: the window is that frame at scale 2, white left
# of column 640 and yellow from there on.
expect_frame() {
    local want_w=$(($1 * 2)) want_h=$(($2 * 2))
    sized() {
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ]
    }
    wait_for 20 sized || fail "the window is ${WIDTH}x${HEIGHT}, want ${want_w}x${want_h} for a $1 x $2 frame"
    colour_at() {
        import -window root "$work/root.png" 2>/dev/null &&
            convert "$work/root.png" -crop "1x1+$((X + $1 * 2))+$((Y + $2 * 2))" -depth 8 txt:- | tail -n 1 |
            grep -o '#[0-9A-F]\{6\}'
    }
    painted() { [ "$(colour_at 10 10)" = "#FFFFFF" ]; }
    wait_for 20 painted || fail "the frame's picture is not shown at ($X, $Y)"
    if [ "$1" -gt 640 ]; then
        [ "$(colour_at 700 240)" = "#FFFF55" ] || fail "beside the picture: $(colour_at 700 240), want the frame's yellow"
        [ "$(colour_at $(($1 - 1)) $(($2 - 1)))" = "#FFFF55" ] || fail "the frame's last pixel is not shown"
    fi
}

wid=$(find_window)
[ -n "$wid" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared"
expect_frame 960 480
echo next >&4
wait_for 20 grep -q "shown 1" "$work/stdout" || fail "the second frame was not handed over"
expect_frame 640 480
exec 4>&-
wait_for 20 eval '! running' || fail "show_frames did not end"
wait "$app_pid" || fail "show_frames ended with status $?"
app_pid=""
echo "PASS: frames of 960 x 480 and 640 x 480 at scale 2"
