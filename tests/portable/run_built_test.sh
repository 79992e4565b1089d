#!/bin/sh
# Builds a test program in a cross build's folder (the arm64 one, or the
# browser's site's) and runs it through the machine's runner.
#   tests/portable/run_built_test.sh BUILD TARGET PROGRAM RUNNER...
# e.g. ... web/build particulas-number-tests tests/portable/unit/particulas-number-tests.js node
set -eu
[ $# -ge 4 ] || { echo "usage: tests/portable/run_built_test.sh BUILD TARGET PROGRAM RUNNER..." >&2; exit 2; }
build=$1
target=$2
program=$3
shift 3
# emcc finds its JavaScript parser, Debian's node-acorn, only on NODE_PATH
# (as in tools/build-web).
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
log=$build/$target.log
if ! cmake --build "$build" --target "$target" -j "${PARTICULAS_JOBS:-4}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "tests/portable/run_built_test.sh: $target did not build (its log: $log)" >&2
    exit 1
fi
exec "$@" "$build/$program"
