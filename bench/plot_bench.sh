#!/bin/sh
# Times particulas-plot on runs of growing length, to show that a long run
# is drawn in about the time of a short one.  The runs are made from one real
# run of 1000 measurements, its records and its table repeated and
# renumbered to the length wanted, so that pv.png is drawn as well.
#   bench/plot_bench.sh [BUILD_DIR] [LINES...]      (default: 1000 10000 100000 200000 500000)
set -eu
build=$(cd "${1:-build}" && pwd)
[ $# -gt 0 ] && shift
sizes=${*:-1000 10000 100000 200000 500000}
here=$(cd "$(dirname "$0")/.." && pwd)
plot="$here/tools/particulas-plot"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/real"
(cd "$work/real" && "$build/bin/particulas" --headless --seed 1 --sweeps 200000 --table gas.csv)

for lines in $sizes; do
    dir="$work/run$lines"
    mkdir "$dir"
    LC_ALL=C awk -v want="$lines" '
        { record[NR] = $0 }
        END { for (n = 1; n <= want; n++) { r = record[(n - 1) % NR + 1]; print n substr(r, index(r, " ; ")) } }
    ' "$work/real/pressao.dat" >"$dir/pressao.dat"
    LC_ALL=C awk -v want="$lines" '
        { record[NR] = $0 }
        END { for (n = 1; n <= want; n++) print record[(n - 1) % NR + 1] }
    ' "$work/real/pvt.dat" >"$dir/pvt.dat"
    LC_ALL=C awk -v want="$lines" -F, '
        NR == 1 { print; next }
        { record[NR - 1] = $0 }
        END {
            for (n = 1; n <= want; n++) {
                r = record[(n - 1) % (NR - 1) + 1]
                sub(/^[0-9]+,[0-9]+,/, "", r)
                printf "%d,%d,%s\n", n, 200 * n, r
            }
        }
    ' "$work/real/gas.csv" >"$dir/gas.csv"
done

cd "$work"
if command -v hyperfine >/dev/null 2>&1; then
    set --
    for lines in $sizes; do set -- "$@" "$plot run$lines"; done
    hyperfine --warmup 1 --runs 3 "$@"
else
    for lines in $sizes; do
        start=$(date +%s.%N)
        "$plot" "run$lines" >/dev/null
        end=$(date +%s.%N)
        echo "$lines lines: $(echo "$end - $start" | bc) s"
    done
fi
