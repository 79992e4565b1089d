#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time, starting from its seed corpus in tests/fuzz/corpus/<name>/.
# A crash, a sanitizer report or a broken property fails the script; the
# input that did it is kept in build-fuzz/artifacts/ and shown here.
#
# Usage: tests/fuzz/run.sh [SECONDS_EACH]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
start=$SECONDS

CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTICULAS_FUZZ=ON \
    -DBUILD_TESTING=OFF -DPARTICULAS_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target fuzz_number_text fuzz_command_line

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
for name in number_text command_line; do
    # New inputs go to the first folder, so the seed corpus stays as committed.
    found=build-fuzz/corpus/$name
    mkdir -p "$found"
    rm -f "$artifacts/$name-"*
    dict=()
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    echo "fuzz_$name: ${seconds} s"
    if ! build-fuzz/tests/fuzz/fuzz_$name -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${dict[@]}" \
        "$found" "tests/fuzz/corpus/$name" 2>"build-fuzz/fuzz_$name.log"; then
        tail -n 60 "build-fuzz/fuzz_$name.log" >&2
        for input in "$artifacts/$name-"*; do
            [ -e "$input" ] || continue
            echo "--- $input:" >&2
            od -c "$input" | head -n 20 >&2
        done
        echo "fuzz_$name failed" >&2
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|new_units_added)' "build-fuzz/fuzz_$name.log" || true
done

echo "fuzz targets passed in $((SECONDS - start)) s"
