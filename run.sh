#!/bin/sh
# Builds particulas (installing what it needs) and runs it.  Arguments go to
# the program:  ./run.sh --pace 200    ./run.sh --headless --sweeps 4000
set -eu
cd "$(dirname "$0")"
tools/install-deps run
# The tests need packages of their own: ./test.sh builds them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j "$(nproc)" --target particulas
exec build/app/particulas "$@"
