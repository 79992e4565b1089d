#!/bin/sh
# Builds the headless program for another machine in a folder of its own,
# for the golden runs of that build: the arm64 one (a toolchain file), or
# one made through a wrapper command (--wrapper, as Emscripten's emcmake).
# The folder is kept between runs, so a second run rebuilds only what
# changed.  Its output goes to BUILD.log, shown when the build fails.
#
# Usage: cross_build.sh SOURCE BUILD [--wrapper COMMAND] [CMAKE-ARGUMENT...]
set -eu
source=$1
build=$2
shift 2
wrapper=""
if [ "${1:-}" = --wrapper ]; then
    wrapper=$2
    shift 2
fi

# Headless, nothing but the C++ library: no window, no tests, no benchmarks.
log="$build.log"
mkdir -p "$build"
if ! $wrapper cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPARTICULAS_WINDOW=OFF \
        -DBUILD_TESTING=OFF -DPARTICULAS_BENCH=OFF "$@" >"$log" 2>&1 ||
   ! cmake --build "$build" --target particulas -j 4 >>"$log" 2>&1; then
    cat "$log"
    exit 1
fi
echo "built $build/app/particulas"
