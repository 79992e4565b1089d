#!/bin/bash
# The program with no display to open its window on: the old BGI text on
# stdout, status 255, no file made or changed (though the passes run while
# the window opens, a histogram and a table among their writes), and on
# stderr exactly one line of ours
# naming the display that was tried; nothing of what SDL and the display
# libraries print (libwayland's complaint about XDG_RUNTIME_DIR, which is
# unset here on purpose, among them).
#
# Usage: no_display_test.sh PROGRAM
set -u
# The environments below hold glob characters.
set -f
. "$(dirname "$0")/../support/shell_test.sh"

program=$(realpath "$1")
scratch no-display

# An X display number that no server holds: neither its socket (in the file
# system or the abstract name space) nor its lock file exists.  High enough
# that the virtual displays of the window tests, numbered from 0 up, do not
# reach it.
free_display() {
    local n=4000
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
        grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do
        n=$((n + 1))
    done
    echo "$n"
}
n=$(free_display)

bgi=$(printf '\r\nBGI Error: Graphics not initialized (use '"'"'initgraph'"'"')\r\n\r\n' | od -An -c)
head="particulas: no window could be opened: "
tail="; --headless runs without a window"

# environment (words for env) | the reason the line gives
cases=(
    "DISPLAY=:$n|cannot open the X display \":$n\""
    "|no display is set (DISPLAY is not set)"
    "DISPLAY=|no display is set (DISPLAY is empty)"
    "DISPLAY=:$n WAYLAND_DISPLAY=particulas-none XDG_RUNTIME_DIR=$work|cannot open the Wayland display \"particulas-none\" or the X display \":$n\""
    "WAYLAND_DISPLAY=particulas-none XDG_RUNTIME_DIR=$work|cannot open the Wayland display \"particulas-none\", and DISPLAY is not set"
    "DISPLAY=:$n\"$(printf '\033')[2J|cannot open the X display \":$n\\x22\\x1B[2J\""
)

for entry in "${cases[@]}"; do
    environment=${entry%%|*}
    expected="$head${entry#*|}$tail"
    folder=$work/run
    rm -rf "$folder"
    mkdir "$folder"
    printf 'an earlier run\r\n' >"$folder/pressao.dat"
    # shellcheck disable=SC2086
    (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
        $environment "$program" --seed 1 --sweeps 100000 --pace max --key 1:H --table t.csv \
        >"$work/out" 2>"$work/err")
    status=$?
    label="env ${environment:-(no display)}"
    [ "$status" = 255 ] || { echo "FAIL: $label: status $status"; failures=$((failures + 1)); }
    [ "$(od -An -c <"$work/out")" = "$bgi" ] ||
        { echo "FAIL: $label: stdout is not the BGI text:"; od -c "$work/out"; failures=$((failures + 1)); }
    # Exactly one line: the text and its line feed, nothing before or after.
    printf '%s\n' "$expected" >"$work/expected"
    cmp -s "$work/err" "$work/expected" ||
        { echo "FAIL: $label: stderr is not the one line"; echo "--- expected:"; cat -A "$work/expected";
          echo "--- got:"; cat -A "$work/err"; failures=$((failures + 1)); }
    [ "$(ls -A "$folder")" = pressao.dat ] || { echo "FAIL: $label: it made $(ls -A "$folder")"; failures=$((failures + 1)); }
    [ "$(cat "$folder/pressao.dat")" = "$(printf 'an earlier run\r')" ] ||
        { echo "FAIL: $label: it changed pressao.dat"; failures=$((failures + 1)); }
done

finish
