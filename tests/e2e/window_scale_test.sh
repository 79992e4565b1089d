#!/usr/bin/env bash
# The window at the largest whole scale that fits, on a 1366 x 768 laptop
# and a 1920 x 1080 screen: it opens at that scale, the panel hidden keeps
# it, and resized (to the screen's size, as full screen is, or to sizes
# between two scales) it draws every frame pixel as a k x k square of one
# colour, centred, black around it.  On a display narrower than the frame
# it opens smaller than scale 1, and a window too small for scale 1 shows a
# smoothly scaled frame whose one-pixel lines stay visible.  The window
# carries the program's icon, the committed 64 x 64 one, pixel for pixel.
#
# Usage: window_scale_test.sh PROGRAM
# Needs Xvfb (xvfb), xdotool, xprop (x11-utils) and ImageMagick.  Every wait
# is bounded; the display and the program are stopped on every way out.
set -u

program=$(realpath "$1")
icon=$(realpath "$(dirname "$0")/../../packaging/icons/hicolor/64x64/apps/particulas.png")
. "$(dirname "$0")/display.sh"

need_tools Xvfb xdotool xprop import convert compare od awk timeout

yellow=ffff55

geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }  # X, Y, WIDTH, HEIGHT

# open_on SCREEN_W SCREEN_H: a display of that size with the program in a
# window on it, focused.
open_on() {
    start_display "$1" "$2"
    (cd "$work" && exec timeout -k 5 200 "$program" --seed 3 >stdout 2>stderr) &
    app_pid=$!
    focus_window
}

# end_run: Escape ends the run with status 0, and the display goes.
end_run() {
    pointer_to_window
    timeout 10 xdotool key Escape || fail "cannot type Escape"
    wait_for 30 eval '! running' || fail "the program did not end on Escape"
    expect_status 0
    stop_display
}

# expect_size W H WHAT: the window becomes W x H.
expect_size() {
    sized() { geometry && [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; }
    wait_for 20 sized "$1" "$2" || fail "$3: the window is ${WIDTH}x${HEIGHT}, want ${1}x$2"
}

# placed FRAME_W FRAME_H: where the window of WIDTH x HEIGHT draws the frame
# at the largest whole scale K that fits, as PX, PY, PW, PH.
placed() {
    K=$((WIDTH / $1 < HEIGHT / $2 ? WIDTH / $1 : HEIGHT / $2))
    PW=$(($1 * K))
    PH=$(($2 * K))
    PX=$(((WIDTH - PW) / 2))
    PY=$(((HEIGHT - PH) / 2))
}

# whole_scale_shown: a screenshot of the window shows the frame at (PX, PY),
# every K x K square from there one colour, its top left corner the header
# frame's yellow, and nothing but black around it.
whole_scale_shown() {
    import -window root "$work/root.png" 2>/dev/null &&
        convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/window.png" &&
        convert "$work/window.png" -crop "${PW}x${PH}+${PX}+${PY}" +repage "$work/placed.png" || return 1
    [ "$(convert "$work/placed.png" -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = "#FFFF55" ] ||
        return 1
    convert "$work/placed.png" -sample "$((PW / K))x$((PH / K))!" -sample "${PW}x${PH}!" "$work/squares.png" &&
        [ "$(compare -metric AE "$work/placed.png" "$work/squares.png" null: 2>&1)" = 0 ] || return 1
    [ "$(convert "$work/window.png" -fill black -draw "rectangle $PX,$PY $((PX + PW - 1)),$((PY + PH - 1))" \
        -format '%[fx:maxima]' info:)" = 0 ]
}

# expect_whole_scale FRAME_W FRAME_H WANT_SCALE WHAT
expect_whole_scale() {
    geometry
    placed "$1" "$2"
    [ "$K" = "$3" ] || fail "$4: a ${WIDTH}x$HEIGHT window gives scale $K, want $3"
    wait_for 20 whole_scale_shown ||
        fail "$4: the ${WIDTH}x$HEIGHT window does not show the ${1}x$2 frame at ${PX},$PY in squares of $K x $K, black around"
    echo "$4: ${WIDTH}x$HEIGHT window, the ${1}x$2 frame at scale $K at ${PX},$PY"
}

# resize_to W H: the window resized as a window manager or the user would.
resize_to() {
    timeout 10 xdotool windowsize "$wid" "$1" "$2" || fail "cannot resize the window to ${1}x$2"
    expect_size "$1" "$2" "resized"
    pointer_to_window
}

# The committed icon as _NET_WM_ICON holds it: width, height, then each
# pixel as 0xAARRGGBB, in decimal.
committed_icon() {
    convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk 'BEGIN { printf "64,64" } { printf ",%.0f", (($4 * 256 + $1) * 256 + $2) * 256 + $3 } END { print "" }'
}
window_icon() { xprop -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' \n'; }

# A 1366 x 768 laptop: 960 x 480 fits once, 1920 x 960 does not; the
# picture alone (1280 x 960 at scale 2) does not fit twice either.
open_on 1366 768
expect_size 960 480 "1366 x 768"
expect_whole_scale 960 480 1 "1366 x 768"
[ "$(window_icon)" = "$(committed_icon)" ] ||
    fail "the window's icon (_NET_WM_ICON) is not the committed 64 x 64 icon: $(window_icon | head -c 80)..."
echo "the window's icon is the committed 64 x 64 icon"
timeout 10 xdotool key Tab || fail "cannot type Tab"
expect_size 640 480 "1366 x 768, panel hidden"
pointer_to_window
expect_whole_scale 640 480 1 "1366 x 768, panel hidden"
end_run

# A 1920 x 1080 screen: scale 2.
open_on 1920 1080
expect_size 1920 960 "1920 x 1080"
expect_whole_scale 960 480 2 "1920 x 1080"
resize_to 1920 1080
expect_whole_scale 960 480 2 "the screen's size, as full screen"
resize_to 1500 800
expect_whole_scale 960 480 1 "between scales 1 and 2"
resize_to 1363 682
expect_whole_scale 960 480 1 "1.42 times the frame"
resize_to 1920 1000
expect_whole_scale 960 480 2 "2.08 times the frame"

# Too small for scale 1: 600 x 300, 0.625 times the frame.  The box's left
# wall, frame column 98, falls inside window column 61 (98 x 0.625 =
# 61.25), which taking the nearest frame pixel would skip (61 / 0.625 =
# 97.6, 62 / 0.625 = 99.2); averaged, it shows there as a clear grey.
resize_to 600 300
wall_shown() {
    import -window root "$work/root.png" 2>/dev/null &&
        [ "$(convert "$work/root.png" -crop "1x1+$((X + 61))+$((Y + 187))" -format '%[fx:int(255 * r)]' info:)" -ge 128 ]
}
wait_for 20 wall_shown || fail "at 600 x 300 the box's left wall does not show in window column 61"
echo "600 x 300: smoothly scaled, the box's left wall shown in column 61"
timeout 10 xdotool key Tab || fail "cannot type Tab"
# The picture alone keeps the window's scale, 0.625: 400 x 300.
expect_size 400 300 "600 x 300, panel hidden"
end_run

# A display narrower than the frame: the window opens as large as fits.
open_on 800 600
expect_size 800 400 "800 x 600"
end_run

echo "PASS: the window at whole scales on 1366 x 768 and 1920 x 1080, smooth below scale 1, with its icon"
