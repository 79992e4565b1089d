#!/bin/sh
# Times particulas-plot on runs of growing length, to show that a long run
# is drawn in about the time of a short one.  The runs are made from one real
# run of 1000 measurements, its records and its table repeated and
# renumbered to the length wanted, so that pv.png is drawn as well.
#   bench/plot_bench.sh [BUILD_DIR] [LINES...]      (default: 1000 10000 100000 200000 500000)
# With long-line, it times the same real run whose pvt.dat ends in a line of
# MB megabytes without a line end, as a killed run or a damaged file may
# leave: the time grows in proportion to the line.
#   bench/plot_bench.sh BUILD_DIR long-line [MB...]  (default: 5 10 20 40)
# PLOT=FILE times another particulas-plot, an older one for instance:
#   git show HEAD~1:tools/particulas-plot >/tmp/old-plot && PLOT=/tmp/old-plot bench/plot_bench.sh build long-line
set -eu
build=$(cd "${1:-build}" && pwd)
[ $# -gt 0 ] && shift
mode=lines
if [ "${1:-}" = long-line ]; then
    mode=long-line
    shift
    sizes=${*:-5 10 20 40}
else
    sizes=${*:-1000 10000 100000 200000 500000}
fi
here=$(cd "$(dirname "$0")/.." && pwd)
plot=$(realpath "${PLOT:-$here/tools/particulas-plot}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/real"
(cd "$work/real" && "$build/bin/particulas" --headless --seed 1 --sweeps 200000 --table gas.csv)

for size in $sizes; do
    dir="$work/run$size"
    mkdir "$dir"
    if [ "$mode" = long-line ]; then
        cp "$work/real/pressao.dat" "$work/real/gas.csv" "$dir/"
        { cat "$work/real/pvt.dat"; head -c "$((size * 1000000))" /dev/zero | tr '\0' 7; } >"$dir/pvt.dat"
        continue
    fi
    LC_ALL=C awk -v want="$size" '
        { record[NR] = $0 }
        END { for (n = 1; n <= want; n++) { r = record[(n - 1) % NR + 1]; print n substr(r, index(r, " ; ")) } }
    ' "$work/real/pressao.dat" >"$dir/pressao.dat"
    LC_ALL=C awk -v want="$size" '
        { record[NR] = $0 }
        END { for (n = 1; n <= want; n++) print record[(n - 1) % NR + 1] }
    ' "$work/real/pvt.dat" >"$dir/pvt.dat"
    LC_ALL=C awk -v want="$size" -F, '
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
    for size in $sizes; do set -- "$@" "$plot run$size"; done
    hyperfine --warmup 1 --runs 3 "$@"
else
    for size in $sizes; do
        start=$(date +%s.%N)
        "$plot" "run$size" >/dev/null 2>&1
        end=$(date +%s.%N)
        echo "$size: $(echo "$end - $start" | bc) s"
    done
fi
