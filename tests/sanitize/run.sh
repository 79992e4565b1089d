#!/bin/bash
# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize, with the fast sweep's rule
# checked at every sweep (PARTICULAS_CHECK_STEPS): the unit tests and the real
# program they start, the window tests and the tools' tests.  Every report is
# fatal and fails the test it happens in, and so this script.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
jobs=$(nproc)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTICULAS_SANITIZE=ON -DPARTICULAS_CHECK_STEPS=ON -DPARTICULAS_BENCH=OFF
cmake --build build-sanitize -j "$jobs"

ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E '^e2e\.'
# The e2e tests run the program in a window, where it loads the system's
# D-Bus and OpenGL libraries; they keep a few allocations to the end and
# unload their code before the leak check could name it, and unwinding
# through the GL driver's JIT code to find them deadlocks.  The window runs
# are checked for every other fault.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -R '^e2e\.'

echo "sanitized test suite passed in $((SECONDS - start)) s"
