#!/bin/bash
# The program on a machine whose SDL cannot be loaded: headless it runs and
# writes the same bytes as with SDL; asked for a window it ends as where
# there is no display (the old BGI text on stdout, status 255, no file
# made) with one line of ours on stderr that says SDL could not be loaded.
#
# SDL is taken away in a mount namespace of the test's own, with an empty
# file mounted over every libSDL2-2.0.so.0 the dynamic loader knows of.
# Skipped (77) where no such namespace can be made.
#
# Usage: no_sdl_test.sh PROGRAM
set -u
. "$(dirname "$0")/../support/shell_test.sh"
program=$(realpath "$1")
scratch no-sdl
libraries=$(ldconfig -p | sed -n 's/^[[:space:]]*libSDL2-2\.0\.so\.0 .* => //p' | xargs -r realpath | sort -u)
[ -n "$libraries" ] || { echo "SKIP: no libSDL2-2.0.so.0 installed, nothing to take away"; exit 77; }

# without_sdl COMMAND...: runs it with SDL taken away.
without_sdl() {
    # shellcheck disable=SC2016
    unshare --mount --map-root-user sh -c '
        for library in $1; do mount --bind /dev/null "$library" || exit 125; done
        shift
        exec "$@"' sh "$libraries" "$@"
}
if ! without_sdl true 2>"$work/unshare"; then
    echo "SKIP: no mount namespace to take SDL away in: $(cat "$work/unshare")"
    exit 77
fi

run="--headless --seed 42 --sweeps 20000 --key 1:H --key 300:I --key 5000:h"
mkdir "$work/with" "$work/without"
# shellcheck disable=SC2086
(cd "$work/with" && exec "$program" $run --quiet) || fail "the headless run with SDL failed"
# shellcheck disable=SC2086
(cd "$work/without" && without_sdl "$program" $run --quiet 2>"$work/err") ||
    fail "the headless run without SDL failed: $(cat "$work/err")"
for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT; do
    cmp -s "$work/with/$f" "$work/without/$f" || fail "headless without SDL, $f differs from the run with SDL"
done
[ -s "$work/without/pressao.dat" ] || fail "headless without SDL wrote no pressao.dat"

folder=$work/window
mkdir "$folder"
(cd "$folder" && DISPLAY=:0 without_sdl "$program" --seed 1 --sweeps 1 >"$work/out" 2>"$work/err")
status=$?
[ "$status" = 255 ] || fail "a window without SDL: status $status"
bgi=$(printf '\r\nBGI Error: Graphics not initialized (use '"'"'initgraph'"'"')\r\n\r\n' | od -An -c)
[ "$(od -An -c <"$work/out")" = "$bgi" ] || { fail "a window without SDL: stdout is not the BGI text"; od -c "$work/out"; }
# Exactly one line, whatever the loader's words for what it found.
if [ "$(wc -l <"$work/err")" != 1 ] ||
    ! grep -qx 'particulas: no window could be opened: SDL 2 could not be loaded ([^()]*libSDL2-2\.0\.so\.0: .*); --headless runs without a window' "$work/err"; then
    fail "a window without SDL: stderr is not the one line"
    cat -A "$work/err"
fi
[ -z "$(ls -A "$folder")" ] || fail "a window without SDL made $(ls -A "$folder")"

finish
