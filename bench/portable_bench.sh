#!/bin/sh
# What the portable arithmetic costs: the same headless run with the x87
# (the real program), with SoftReal forced on x86-64 (particulas-soft), as
# the arm64 build under qemu-aarch64 and as the WebAssembly build under
# node.  Checks first that all of them write the same bytes, then times
# each and gives the cost of a sweep (start-up included).
#   bench/portable_bench.sh [BUILD_DIR] [SWEEPS]
# The arm64 build is the one ctest's portable.arm64_build makes in
# BUILD_DIR/tests/portable, the WebAssembly one the site's particulas-cli.js
# that web.site_build makes in BUILD_DIR/tests/web/site (`ctest -R _build`
# makes both); each is left out when it is not there.
set -eu
build=$(cd "${1:-build}" && pwd)
sweeps=${2:-60000}
args="--headless --seed 5 --sweeps $sweeps"
portable=$build/tests/portable

set -- "x87|$build/bin/particulas" "SoftReal|$build/bin/particulas-soft"
[ -x "$portable/arm64/bin/particulas" ] && command -v qemu-aarch64 >/dev/null &&
    set -- "$@" "arm64 under qemu|qemu-aarch64 $portable/arm64/bin/particulas"
[ -f "$build/tests/web/site/particulas-cli.js" ] && command -v node >/dev/null &&
    set -- "$@" "wasm under node|node $build/tests/web/site/particulas-cli.js"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for entry in "$@"; do
    n=$((n + 1))
    mkdir "$work/$n"
    # shellcheck disable=SC2086
    (cd "$work/$n" && ${entry#*|} $args)
    [ "$n" -eq 1 ] || for f in pressao.dat pvt.dat; do cmp "$work/1/$f" "$work/$n/$f"; done
done
echo "outputs byte-identical"

cd "$work/1"
for entry in "$@"; do
    name=${entry%%|*}
    command=${entry#*|}
    if command -v hyperfine >/dev/null 2>&1; then
        hyperfine --warmup 1 --runs 5 --export-json "$work/t.json" -n "$name" "$command $args" >/dev/null
        seconds=$(sed -n 's/.*"mean": *\([0-9.e+-]*\).*/\1/p' "$work/t.json" | head -n 1)
    else
        start=$(date +%s.%N)
        # shellcheck disable=SC2086
        $command $args
        seconds=$(echo "$(date +%s.%N) - $start" | bc)
    fi
    awk -v name="$name" -v s="$seconds" -v n="$sweeps" \
        'BEGIN { printf "%-18s %8.3f s   %8.2f us a sweep\n", name, s, s / n * 1e6 }'
done
