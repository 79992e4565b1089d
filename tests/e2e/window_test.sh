#!/usr/bin/env bash
# The real program in a window on a virtual X display: it must open its
# window at the largest whole scale that fits the display, show the header
# and the box frame where they belong with the panel beside them, hide and
# show the panel on Tab, write a histogram on h, take I, and end cleanly on
# Escape with its data files written.
#
# Usage: window_test.sh PROGRAM
# Needs Xvfb (xvfb), xdotool and ImageMagick's import and convert.
# Every wait is bounded; the display and the program are stopped on every
# way out.  On failure the working folder is kept and named.
set -u

program=$(realpath "$1")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool import convert identify compare od timeout

# The picture is 640 x 480 and the panel beside it 320 x 480: a display of
# 2000 x 1200 fits both twice over, and no more.
frame_w=960
screen_w=2000
screen_h=1200
start_display "$screen_w" "$screen_h"

(cd "$work" && exec timeout -k 5 200 "$program" --screenshot memory.png --screenshot-window memory_window.png \
    >stdout 2>stderr) &
app_pid=$!

wid=$(find_window)
[ -n "$wid" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared"
running || fail "the program ended on its own"

geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }  # X, Y, WIDTH, HEIGHT
geometry
scale=$((HEIGHT / 480))
[ "$WIDTH" = $((frame_w * scale)) ] && [ "$HEIGHT" = $((480 * scale)) ] ||
    fail "window is ${WIDTH}x${HEIGHT}, not a whole multiple of ${frame_w}x480 (picture and panel)"
[ "$scale" = 2 ] || fail "window scale is $scale, want 2 on a ${screen_w}x${screen_h} display"

# Without a window manager the keyboard follows the pointer and the focus.
pointer_to_window
timeout 10 xdotool windowfocus --sync "$wid" || fail "cannot focus the window"

# The window's frame brought back to scale 1 as raw RGB: frame_w x 480.
shoot() {
    geometry
    frame_w=$((WIDTH / scale))
    import -window root "$work/root.png" 2>/dev/null &&
        convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -sample "${frame_w}x480!" \
            "$work/window.png" &&
        convert "$work/window.png" -depth 8 "rgb:$work/window.rgb"
}

# colour_at COLUMN ROW: the colour of one pixel of the frame as rrggbb.
colour_at() {
    od -An -tx1 -j $((($2 * frame_w + $1) * 3)) -N 3 "$work/window.rgb" | tr -d ' \n'
}

header_shown() { shoot && [ "$(colour_at 175 0)" = ffff55 ] && [ "$(colour_at 402 300)" = ffffff ]; }
wait_for 20 header_shown || fail "the window never showed the header and the box frame"

yellow=ffff55
white=ffffff
black=000000
grey=555555
# column row colour what
checks="
0 0 $yellow header frame, top left corner
350 0 $yellow header frame, top right corner
0 37 $yellow header frame, bottom left corner
350 37 $yellow header frame, bottom right corner
175 37 $yellow header frame, bottom edge
351 0 $black right of the header frame
200 2 $black inside the header frame, above the title
4 5 $yellow title, top of its first letter
3 5 $black title, left of its first letter
440 459 $yellow credit notice, top of its first letter
1 45 $white first prompt, top of its first letter
250 98 $white box frame, top side
98 300 $white box frame, left side
402 300 $white box frame, right side
98 405 $black below the end of the short left side
402 405 $white right side, down to row 407
402 407 $white right side, last row
250 407 $black bottom row between the sides
97 97 $black outside the frame
639 240 $black the picture's last column
640 0 $grey panel, its column beside the picture, top
640 479 $grey panel, its column beside the picture, bottom
699 188 $grey P-V graph, frame top left
951 284 $grey P-V graph, frame bottom right
699 316 $grey velocity graph, frame top left
900 382 $grey velocity graph, frame bottom right
"
check_pixels() {
    while read -r col row want what; do
        [ -n "$col" ] || continue
        got=$(colour_at "$col" "$row")
        [ "$got" = "$want" ] || fail "($col, $row), $what: colour #$got, want #$want"
    done <<<"$1"
}
check_pixels "$checks"

# The panel's labels and titles stand still while the run goes on: the
# window's must be those of the panel the program writes at the end.  The
# values beside them change; that they are drawn at all is checked in the
# value column of the first lines.
# The labels (without the last measurement's heading, whose numbers
# change), the graphs' titles and legend, the histogram's label and the
# units at the foot.
panel_still="168x66+648+4 168x78+648+82 312x18+648+166 312x8+648+304 168x8+648+400 312x28+648+452"
panel_region() {  # FILE GEOMETRY OUT
    convert "$1" -crop "$2" +repage "$3"
}
for region in $panel_still; do
    panel_region "$work/window.png" "$region" "$work/window_still_$region.png" ||
        fail "cannot crop the window's panel"
done
value_drawn() { convert "$work/window.png" -crop 120x28+832+4 +repage -format '%[fx:maxima.r]' info:; }
[ "$(value_drawn)" = 1 ] || fail "the panel shows no pass, seed and pace"

# Tab hides the panel: the window takes the picture's shape at the same
# scale, with the picture as it was; a second Tab brings the panel back.
timeout 10 xdotool key Tab || fail "cannot type Tab"
picture_alone() { geometry && [ "$WIDTH" = $((640 * scale)) ] && [ "$HEIGHT" = $((480 * scale)) ]; }
wait_for 20 picture_alone || fail "after Tab the window is ${WIDTH}x${HEIGHT}, want $((640 * scale))x$((480 * scale))"
# The pointer must stay inside the narrower window for it to keep the keys.
pointer_to_window
wait_for 20 header_shown || fail "after Tab the window no longer shows the picture"
check_pixels "
0 0 $yellow header frame, top left corner, panel hidden
350 37 $yellow header frame, bottom right corner, panel hidden
402 300 $white box frame, right side, panel hidden
"
timeout 10 xdotool key Tab || fail "cannot type Tab"
with_panel() { geometry && [ "$WIDTH" = $((960 * scale)) ]; }
wait_for 20 with_panel || fail "a second Tab did not bring the panel back: the window is ${WIDTH}x${HEIGHT}"
panel_back() { shoot && [ "$(colour_at 640 240)" = "$grey" ] && [ "$(colour_at 175 0)" = "$yellow" ]; }
wait_for 20 panel_back || fail "a second Tab did not show the panel beside the picture"
pointer_to_window

timeout 10 xdotool key h || fail "cannot type h"
wait_for 20 test -s "$work/VEL_0.DAT" || fail "h wrote no VEL_0.DAT"
timeout 10 xdotool key I || fail "cannot type I"
timeout 10 xdotool key Escape || fail "cannot type Escape"
wait_for 30 eval '! running' || fail "the program did not end on Escape"
expect_status 0

lines=$(wc -l <"$work/VEL_0.DAT")
[ "$lines" = 200 ] || fail "VEL_0.DAT has $lines lines, want 200"
[ ! -e "$work/VEL_1.DAT" ] || fail "one h wrote more than one histogram"
for f in pressao.dat pvt.dat; do
    [ -f "$work/$f" ] || fail "$f was not written"
done

# The picture the program kept in memory is the one the window showed: the
# header and prompts above the box never change, so they must agree.
[ "$(identify -format '%w %h' "$work/memory.png" 2>/dev/null)" = "640 480" ] ||
    fail "--screenshot did not write a 640x480 picture"
convert "$work/memory.png" -crop 640x90+0+0 +repage "$work/memory_top.png" &&
    convert "$work/window.png" -crop 640x90+0+0 +repage "$work/window_top.png" ||
    fail "cannot crop the pictures"
differing=$(compare -metric AE "$work/memory_top.png" "$work/window_top.png" null: 2>&1)
[ "$differing" = 0 ] || fail "header and prompts differ between window and memory in $differing pixels"

# --screenshot-window: the same picture, and the panel beside it as the
# window showed it.
[ "$(identify -format '%w %h' "$work/memory_window.png" 2>/dev/null)" = "960 480" ] ||
    fail "--screenshot-window did not write a 960x480 picture"
convert "$work/memory_window.png" -crop 640x480+0+0 +repage "$work/memory_window_picture.png" ||
    fail "cannot crop the window screenshot"
differing=$(compare -metric AE "$work/memory.png" "$work/memory_window_picture.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the picture of --screenshot-window differs from --screenshot's in $differing pixels"
for region in $panel_still; do
    panel_region "$work/memory_window.png" "$region" "$work/memory_still_$region.png" ||
        fail "cannot crop the panel"
    differing=$(compare -metric AE "$work/memory_still_$region.png" "$work/window_still_$region.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "the panel's still parts ($region) differ between window and memory in $differing pixels"
done

echo "PASS: window ${WIDTH}x${HEIGHT} (picture and panel) at scale $scale on $DISPLAY"
