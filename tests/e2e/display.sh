# Shared by the window tests (sourced): a scratch folder, a virtual X display
# started on a free number, bounded waits, and cleanup of the display and the
# program on every way out.  The caller sets `program` and, once started,
# `app_pid`.  On failure the scratch folder is kept and named.

work=$(mktemp -d "${TMPDIR:-/tmp}/particulas-e2e.XXXXXX")
xvfb_pid=""
app_pid=""
keep=0

cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [ "$keep" = 1 ]; then
        echo "working folder kept: $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    for f in stdout stderr; do
        [ -s "$work/$f" ] && { echo "--- program $f:" >&2; cat "$work/$f" >&2; }
    done
    keep=1
    exit 1
}

# need_tools TOOL...: each is installed, or the test fails saying so.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xdotool, imagemagick, x11-utils)"
    done
}

# Runs "$@" every 0.1 s until it succeeds or `seconds` have passed.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# start_display WIDTH HEIGHT: an Xvfb server of that size; exports DISPLAY.
# -displayfd picks a free display number and reports it once the server
# accepts connections.  The server gets a lifetime of its own, so that it
# never outlives a test that is killed before it can clean up.  -noreset:
# an X server resets when its last client leaves and refuses connections
# while it does, so a key typed just after the program has ended and closed
# its window would now and then fail to reach the server at all.
start_display() {
    timeout -k 5 300 Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY
    export SDL_VIDEODRIVER=x11
}

# stop_display: the display started last is ended, so that another can be
# started; the program on it must have ended.
stop_display() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    rm -f "$work/display"
}

running() { kill -0 "$app_pid" 2>/dev/null; }

# The id of the program's window, once it is mapped.
find_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^PARTICULAS LIVRES - TRUVAN$' | head -n 1
}

# pointer_to_window: the pointer to the middle of the window whose geometry
# is in X, Y, WIDTH and HEIGHT, where it must stay for the window to keep
# the keys.
pointer_to_window() {
    timeout 10 xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" || fail "cannot move the pointer"
}

# focus_window: the program's window, once mapped, in `wid`, its geometry in
# X, Y, WIDTH and HEIGHT, and the keyboard on it: without a window manager
# the keyboard follows the pointer and the focus.
focus_window() {
    wid=$(find_window)
    [ -n "$wid" ] || fail "no window titled PARTICULAS LIVRES - TRUVAN appeared"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    pointer_to_window
    timeout 10 xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
}

# expect_status STATUS [WHAT]: the program, which has ended, ended with
# STATUS; else the test fails, WHAT before the status it got.
expect_status() {
    wait "$app_pid"
    local status=$?
    app_pid=""
    [ "$status" = "$1" ] || fail "${2:+$2: }exit status $status, want $1"
}
