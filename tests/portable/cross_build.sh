#!/bin/sh
# Builds the headless program for another machine in a folder of its own,
# for the golden runs of that build: the arm64 one, through its toolchain
# file.  (The browser's build is tools/build-web's.)  The folder is kept
# between runs, so a second run rebuilds only what changed.  Its output goes
# to BUILD.log, shown when the build fails.
#
# Usage: cross_build.sh SOURCE BUILD [CMAKE-ARGUMENT...]
set -eu
source=$1
build=$2
shift 2

# Headless, nothing but the C++ library: no window, no tests, no benchmarks.
log="$build.log"
mkdir -p "$build"
if ! cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPARTICULAS_WINDOW=OFF \
        -DBUILD_TESTING=OFF -DPARTICULAS_BENCH=OFF "$@" >"$log" 2>&1 ||
   ! cmake --build "$build" --target particulas -j 4 >>"$log" 2>&1; then
    cat "$log"
    exit 1
fi
echo "built $build/bin/particulas"
