#!/bin/sh
# Builds particulas (installing what it needs) and runs it in the folder
# this script was started from, so that the run's files land there and not
# in the source tree.  Arguments go to the program:
#   ./run.sh --pace 200        ./run.sh --headless --sweeps 4000 --output run1
set -eu
here=$(pwd)
source=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd)
cd "$source"
tools/install-deps run
# The tests need packages of their own: ./test.sh builds them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j "$(nproc)" --target particulas
cd "$here"
exec "$source/build/bin/particulas" "$@"
