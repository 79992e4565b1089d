#!/bin/sh
# Times the whole program, fast sweep against the plain step, on
# the same headless run, and checks that both write the same bytes.
#   bench/program_bench.sh [BUILD_DIR] [SWEEPS]
set -eu
build=$(cd "${1:-build}" && pwd)
sweeps=${2:-100000}
fast="$build/app/particulas"
plain="$build/app/particulas-plain"
args="--headless --seed 1 --sweeps $sweeps --key 7:H --key 3000:I --key 9000:H"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fast" "$work/plain"
(cd "$work/fast" && "$fast" $args)
(cd "$work/plain" && "$plain" $args)
for f in pressao.dat pvt.dat VEL_0.DAT VEL_1.DAT; do
    cmp "$work/fast/$f" "$work/plain/$f"
done
echo "outputs byte-identical"

cd "$work/fast"
if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 1 --runs 5 "$fast $args" "$plain $args"
else
    for program in "$fast" "$plain"; do
        start=$(date +%s.%N)
        "$program" $args
        end=$(date +%s.%N)
        echo "$program: $(echo "$end - $start" | bc) s"
    done
fi
