#!/bin/sh
# The fixed run with collisions (tests/portable/collision_hash.cpp) built
# for another machine from the number and simulation sources alone, then
# run there (under qemu).  Its compiler's output goes to BUILD.log, shown
# when the build fails.
#
# Usage: cross_collision_hash.sh SOURCE BUILD CXX RUNNER
set -eu
source=$1
build=$2
cxx=$3
runner=$4

mkdir -p "$build"
if ! "$cxx" -std=c++20 -O2 -static -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math \
        -I"$source/src" -I"$source" "$source"/src/1-num/*.cpp "$source"/src/2-sim/*.cpp \
        "$source/tests/portable/collision_hash.cpp" -o "$build/collision_hash" >"$build.log" 2>&1; then
    cat "$build.log"
    exit 1
fi
exec "$runner" "$build/collision_hash"
