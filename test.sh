#!/bin/sh
# Builds particulas (installing what it needs) and runs every test.
set -eu
cd "$(dirname "$0")"
tools/install-deps test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
