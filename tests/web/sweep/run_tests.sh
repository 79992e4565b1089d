#!/bin/sh
# Builds the fast sweep's unit tests for node in the site's build folder
# (tools/build-web's, which ctest's web.site_build makes) and runs them.
#   tests/web/sweep/run_tests.sh BUILD NODE
set -eu
[ $# -eq 2 ] || { echo "usage: tests/web/sweep/run_tests.sh BUILD NODE" >&2; exit 2; }
build=$1
node=$2
# emcc finds its JavaScript parser, Debian's node-acorn, only on NODE_PATH
# (as in tools/build-web).
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
log=$build/sweep-tests.log
if ! cmake --build "$build" --target particulas-sweep-tests -j "${PARTICULAS_JOBS:-4}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "tests/web/sweep/run_tests.sh: the fast sweep's tests for node did not build (its log: $log)" >&2
    exit 1
fi
exec "$node" "$build/tests/web/sweep/particulas-sweep-tests.js"
