#!/bin/sh
# particulas-batch on small grids of real runs: the folders and the
# statistics it gathers against the runs' own summaries, through GNU
# parallel and through xargs alike; a batch killed midway and started
# again; a failing run named while the others go on; bad grids refused
# with nothing started; the figures, on a hand-written batch and on real
# ones.
#
# Usage: batch_test.sh BATCH_TOOL PROGRAM
set -u
. "$(dirname "$0")/../support/shell_test.sh"

batch=$(realpath "$1")
program=$(realpath "$2")
scratch batch-test

# A failure shows what the tool said.
shown_streams="$work/out $work/err"

# A stand-in for particulas that logs each run of a batch (its folder, at
# its start and its end) to $work/log, and fails the runs its environment
# names: FAIL_SEED with status 255 and a line on stderr, as a window run
# without a display does, CRASH_SEED by SIGSEGV.  The batch's own check
# runs (in a temporary folder) are not logged.  It lets a stop signal
# reach the run, and logs the end after it.
cat >"$work/wrapper" <<EOF
#!/bin/sh
trap '' INT TERM HUP
folder=""
seed=""
previous=""
for word in "\$@"; do
    [ "\$previous" = --output ] && folder=\$word
    [ "\$previous" = --seed ] && seed=\$word
    previous=\$word
done
case \$folder in "" | /*) exec "$program" "\$@" ;; esac
echo "start \$folder" >>"$work/log"
if [ "\$seed" = "\${FAIL_SEED-none}" ]; then
    echo "particulas: no window could be opened: cannot open the X display \":99\"" >&2
    echo "end \$folder" >>"$work/log"
    exit 255
fi
[ "\$seed" = "\${CRASH_SEED-none}" ] && kill -SEGV \$\$
"$program" "\$@"
status=\$?
echo "end \$folder" >>"$work/log"
exit \$status
EOF
chmod +x "$work/wrapper"
: >"$work/log"

run() {
    "$batch" "$@" >"$work/out" 2>"$work/err"
    status=$?
}
expect_status() {
    [ "$status" = "$1" ] || fail "status $status, $1 expected"
}
# The value of KEY in a summary file.
key() { sed -n "s/^$2=//p" "$1"; }
# Column NAME of the CSV file FILE, row by row; with KEY and VALUE, of
# the rows whose column KEY is VALUE alone.
# shellcheck disable=SC2016 # awk's own $0
column() {
    tr -d '\r' <"$1" | awk -v name="$2" -v key="${3-}" -v value="${4-}" '
        function fields(line, f,   n, i) {
            for (n = 0; line != ""; n++) {
                if (line ~ /^"/) {
                    match(line, /^"([^"]|"")*"/)
                    f[n + 1] = substr(line, 2, RLENGTH - 2)
                    gsub(/""/, "\"", f[n + 1])
                    line = substr(line, RLENGTH + 2)
                } else {
                    i = index(line, ",")
                    f[n + 1] = i ? substr(line, 1, i - 1) : line
                    line = i ? substr(line, i + 1) : ""
                }
            }
            return n
        }
        NR == 1 { n = fields($0, head); for (i = 1; i <= n; i++) at[head[i]] = i; next }
        { split("", f); fields($0, f); if (key == "" || f[at[key]] == value) print f[at[name]] }'
}

case_name="a small grid: a folder a run, named from its point, and batch.csv and points.csv from their summaries"
dispatchers="--xargs"
command -v parallel >/dev/null 2>&1 && dispatchers="--xargs --parallel"
for through in $dispatchers; do
    run $through --jobs 3 --program "$program" "$work/grid$through" --seed 3-5,9 --sweeps 400,1200 --skip 0,1 -- --key 300:I
    expect_status 0
    case $through in --xargs) dispatcher="xargs -P" ;; *) dispatcher="GNU parallel" ;; esac
    grep -q "3 at once through $dispatcher" "$work/err" || fail "not through $dispatcher"
done
grid=$work/grid--xargs
folders=$(cd "$grid" && find . -name summary.txt | sed 's|^\./||; s|/summary.txt$||' | sort | tr '\n' ' ')
expected=""
for skip in 0 1; do
    for sweeps in 1200 400; do
        for seed in 3 4 5 9; do expected="$expected skip=$skip,sweeps=$sweeps/seed=$seed"; done
    done
done
[ "$folders" = "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')" ] || fail "the run folders are $folders"
summary=$grid/skip=1,sweeps=1200/seed=9/summary.txt
[ "$(key "$summary" seed)" = 9 ] && [ "$(key "$summary" sweeps)" = 1200 ] && [ "$(key "$summary" skip)" = 1 ] &&
    [ "$(key "$summary" keys)" = 1 ] && [ "$(key "$summary" used)" = 5 ] || fail "the run was not as asked: $(cat "$summary")"
[ "$(tr -d '\r' <"$grid/batch.csv" | sed -n 1p)" = "folder,point,seed,skip,sweeps,state,status,end,passes,measurements,used,N,P_mean,P_sd,P_se,T_mean,T_sd,T_se,PVT_mean,PVT_sd,PVT_se,error" ] ||
    fail "batch.csv's header: $(head -1 "$grid/batch.csv")"
[ "$(column "$grid/batch.csv" state | sort | uniq -c | tr -s ' ')" = " 16 done" ] || fail "not 16 runs done"
if [ -d "$work/grid--parallel" ]; then
    diff -r -x .particulas-batch "$grid" "$work/grid--parallel" >/dev/null ||
        fail "GNU parallel and xargs made other files: $(diff -r -x .particulas-batch "$grid" "$work/grid--parallel" | head -5)"
fi
# Every row of batch.csv is its run's summary; each point's mean and its
# standard error over the seeds, recomputed here from the summaries,
# are those of points.csv.
for point in skip=0,sweeps=400 skip=1,sweeps=1200; do
    [ "$(column "$grid/batch.csv" folder point "$point" | wc -l)" = 4 ] || fail "$point: not 4 rows in batch.csv"
    for quantity in P T PVT; do
        from_summaries=$(for seed in 3 4 5 9; do key "$grid/$point/seed=$seed/summary.txt" "${quantity}_mean"; done |
            awk '{ x[NR] = $1; s += $1 } END { m = s / NR; for (i = 1; i <= NR; i++) d += (x[i] - m) ^ 2
                   printf "%.17g %.17g", m, sqrt(d / (NR - 1)) / sqrt(NR) }')
        in_points="$(column "$grid/points.csv" "${quantity}_mean" point "$point") $(column "$grid/points.csv" "${quantity}_se" point "$point")"
        # points.csv has 15 digits.
        echo "$from_summaries $in_points" | awk -v what="$point $quantity" '{
            if (($1 - $3) ^ 2 > (1e-14 * $1) ^ 2 || ($2 - $4) ^ 2 > (1e-12 * $2) ^ 2) {
                print "FAIL: " what ": the summaries give " $1 " +- " $2 ", points.csv " $3 " +- " $4; exit 1 } }' ||
            failures=$((failures + 1))
    done
done
for folder in $folders; do
    [ "$(column "$grid/batch.csv" PVT_mean folder "$folder")" = "$(key "$grid/$folder/summary.txt" PVT_mean)" ] &&
        [ "$(column "$grid/batch.csv" state folder "$folder")" = done ] ||
        fail "$folder: its row in batch.csv is not its summary"
done

case_name="started again, a complete batch makes nothing"
before=$(find "$grid" -name summary.txt -newer "$grid/points.csv" | wc -l)
sleep 1
run --xargs --program "$work/wrapper" "$grid" --seed 3-5,9 --sweeps 400,1200 --skip 0,1 -- --key 300:I
expect_status 0
[ -s "$work/log" ] && fail "runs were made again: $(head -3 "$work/log")"
[ "$(find "$grid" -name summary.txt -newer "$grid/.particulas-batch/runs" | wc -l)" = "$before" ] || fail "summaries changed"
grep -q "16 complete already, 0 to make" "$work/err" || fail "it did not say so"

case_name="a run ended by a signal, or with a file it could not write, is made again"
: >"$work/log"
sed -i 's/^end=sweeps$/end=signal/' "$grid/skip=0,sweeps=400/seed=4/summary.txt"
sed -i 's/^status=0$/status=1/' "$grid/skip=1,sweeps=400/seed=5/summary.txt"
run --xargs --program "$work/wrapper" "$grid" --seed 3-5,9 --sweeps 400,1200 --skip 0,1 -- --key 300:I
expect_status 0
[ "$(sed -n 's/^start //p' "$work/log" | sort | tr '\n' ' ')" = "skip=0,sweeps=400/seed=4 skip=1,sweeps=400/seed=5 " ] ||
    fail "it made $(sed -n 's/^start //p' "$work/log" | tr '\n' ' ')"

case_name="killed midway, started again: only the runs not complete are made"
: >"$work/log"
kill_grid="--seed 0-199 --sweeps 6000"
# shellcheck disable=SC2086
"$batch" --xargs --jobs 2 --program "$work/wrapper" "$work/killed" $kill_grid >"$work/out" 2>"$work/err" &
pid=$!
tries=0
while [ "$(find "$work/killed" -name summary.txt 2>/dev/null | wc -l)" -lt 10 ] && [ "$tries" -lt 600 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
kill -TERM "$pid"
wait "$pid"
status=$?
expect_status 143
grep -q "stopped by SIGTERM" "$work/err" || fail "it did not say it was stopped"
# Every run it started ended before it did, its files complete.
[ "$(grep -c '^start' "$work/log")" = "$(grep -c '^end' "$work/log")" ] || fail "a run outlived the batch"
column "$work/killed/batch.csv" folder state done >"$work/done"
done_before=$(wc -l <"$work/done")
[ "$done_before" -ge 10 ] && [ "$done_before" -lt 200 ] || fail "$done_before runs done when it was killed"
: >"$work/log"
# shellcheck disable=SC2086
run --xargs --jobs 2 --program "$work/wrapper" "$work/killed" $kill_grid
expect_status 0
grep -q "$done_before complete already, $((200 - done_before)) to make" "$work/err" || fail "it did not resume"
again=$(sed -n 's/^start //p' "$work/log" | grep -cxF -f "$work/done")
[ "$again" = 0 ] || fail "$again runs complete before the kill were made again"
[ "$(grep -c '^start' "$work/log")" = $((200 - done_before)) ] || fail "not every other run was made, once"
[ "$(grep -c ',done,' "$work/killed/batch.csv")" = 200 ] || fail "not every run is done now"

case_name="a failing run is named, and the others go on"
: >"$work/log"
FAIL_SEED=2 CRASH_SEED=4 run --xargs --program "$work/wrapper" "$work/failing" --seed 0-5 --sweeps 200,400
expect_status 1
[ "$(grep -c '^start' "$work/log")" = 12 ] || fail "not every run was started"
tr -d '\r' <"$work/failing/batch.csv" | grep -q '^sweeps=200/seed=2,sweeps=200,2,200,failed,255,.*,"particulas: no window could be opened: cannot open the X display "":99"""$' ||
    fail "the failed run's row: $(grep seed=2, "$work/failing/batch.csv")"
grep -q '^sweeps=400/seed=4,sweeps=400,4,400,failed,139,' "$work/failing/batch.csv" ||
    fail "the crashed run's row: $(grep seed=4, "$work/failing/batch.csv")"
[ "$(grep -c ',done,' "$work/failing/batch.csv")" = 8 ] || fail "the other runs are not done"
grep -q "4 of 12 runs are not complete (4 failed, 0 stopped, 0 not run).* the first: sweeps=200/seed=2: failed, status 255: particulas: no window" "$work/err" ||
    fail "the last line does not name them"
[ "$(tr -d '\r' <"$work/failing/points.csv" | awk -F, 'NR > 1 { print $2, $3, $4 }' | tr '\n' ' ')" = "200 4 2 400 4 2 " ] ||
    fail "points.csv's seeds and incomplete: $(cat "$work/failing/points.csv")"

case_name="bad grids: one line, status 2, nothing made and no run started"
: >"$work/log"
touch "$work/a-file"
while IFS='|' read -r args said; do
    [ -n "$args" ] || continue
    # shellcheck disable=SC2086
    eval "run --program \"\$work/wrapper\" $args"
    case_name="bad grid '$args'"
    expect_status 2
    [ "$(sed -n 1p "$work/err")" = "particulas-batch: $said" ] || fail "it said: $(sed -n 1p "$work/err")"
    [ "$(wc -l <"$work/err")" = 2 ] || fail "more than one line and the pointer to --help"
    [ -e "$work/new" ] && fail "the folder was made" && rm -rf "$work/new"
done <<EOF
"\$work/new" --seed 0-9 --swops 100|unknown option --swops: particulas --help lists the options it takes
"\$work/new" --seed 5-3 --sweeps 100|--seed 5-3 is an empty range: from 5 up to 3 there is no seed
"\$work/new" --seed 0,70000 --sweeps 100|--seed '70000': the seeds go from 0 to 65535
"\$work/new" --seed 1,2,1 --sweeps 100|--seed '1,2,1' lists the seed 1 twice
"\$work/new" --seed 0-2 --sweeps 100,,200|--sweeps '100,,200' has an empty value (two commas, or one at an end)
"\$work/new" --seed 0-2 --sweeps 100,abc|at the point sweeps=abc, particulas ends with status 2: invalid sweep count 'abc': a whole number of at least 1 is expected
"\$work/new" --seed 0-2 -- --sweeps 100 --table pvt.dat|particulas ends with status 2: --table 'pvt.dat' is pvt.dat, a file the run writes; choose another name
"\$work/new" --sweeps 100|no --seed: a batch runs each point of its grid with each seed of a list, such as --seed 0-299
"\$work/new" --seed 1|the runs need an end: give --sweeps, as a list of the grid or after --
"\$work/new" --seed 1 --headless 1,2 --sweeps 9|--headless takes no value, so it makes no list: give it after --
"\$work/new" --seed 1 --sweeps 9 -- --output x|--output after --: is the batch's: each run has a folder of its own
"\$work/new" --seed 1 --sweeps 9 -- --sweeps 10|--sweeps is both a list of the grid and an option after --: give it once
"\$work/new" --seed 1 -- --sweeps 10 --seed 2|--seed after --: the seeds are the grid's, given before --
"\$work/new" --seed 1 -- --sweeps 10 extra|unexpected argument 'extra' after --: the runs take options only
"\$work/a-file/new" --seed 1 --sweeps 10|cannot make the folder '$work/a-file/new': Not a directory
"\$work/a-file" --seed 1 --sweeps 10|'$work/a-file' is in the way, and it is not a folder
"\$work/grid--xargs" --seed 3-5,9 --sweeps 400,1200 --skip 0,1|the folder '$work/grid--xargs' holds a batch whose runs had other options after -- ('--key' '300:I'): give the same ones, or start this batch in another folder
EOF
case_name="bad grids"
[ -s "$work/log" ] && fail "a run was started: $(head -3 "$work/log")"

case_name="a dry run lists the runs and makes nothing"
run --dry-run --program "$program" "$work/new" --seed 1,2 --sweeps 10 -- --table "a b.csv"
expect_status 0
[ "$(sed -n 3p "$work/out")" = "particulas --headless --quiet --sweeps 10 --seed 2 --table 'a b.csv' --output $work/new/sweeps=10/seed=2 --summary summary.txt" ] ||
    fail "it listed: $(cat "$work/out")"
[ -e "$work/new" ] && fail "the folder was made"

case_name="one batch at a time in a folder"
if command -v flock >/dev/null 2>&1; then
    flock "$grid/.particulas-batch/lock" "$batch" --program "$program" "$grid" --seed 3 --sweeps 400 -- --key 300:I \
        >"$work/out" 2>"$work/err"
    status=$?
    expect_status 3
    grep -q "another particulas-batch is working in the folder" "$work/err" || fail "it did not say why"
fi

# The figures: on a hand-written batch of the experiments' settings (N,
# T, the piston held), on real batches of seeds alone and of those
# settings.
if command -v gnuplot >/dev/null 2>&1; then
    case_name="the figures of a grid over N and T, the volume held"
    figures=$work/figures
    mkdir -p "$figures/.particulas-batch"
    printf 'particles\ntemperature\n' >"$figures/.particulas-batch/names"
    printf "'--sweeps' '30000' '--piston-speed' '0'\n" >"$figures/.particulas-batch/fixed"
    # P = N.T/V with V = 90000 x 300; the spread of P as 1/sqrt(N).
    awk 'BEGIN {
        printf "point,particles,temperature,seeds,incomplete,N,P_mean,P_se,P_seed_sd,P_run_sd,P_run_se,"
        printf "T_mean,T_se,T_seed_sd,T_run_sd,T_run_se,PVT_mean,PVT_se,PVT_seed_sd,PVT_run_sd,PVT_run_se,P_rel_sd,P_rel_sd_se\r\n"
        split("100 1000 10000", n, " "); split("500 1000", t, " ")
        for (i = 1; i <= 3; i++) for (j = 1; j <= 2; j++)
            printf "\"particles=%d,temperature=%d\",%d,%d,10,0,%d,%.6g,%.3g,0,0,0,%.6g,%.3g,0,0,0,%.6g,%.3g,0,0,0,%.6g,%.3g\r\n",
                n[i], t[j], n[i], t[j], n[i], n[i] * t[j] / 2.7e7, 1e-4, t[j], 1, n[i] * 0.995, 0.5, 0.5 / sqrt(n[i]), 1e-3
    }' >"$figures/points.csv"
    printf 'folder,point,seed,particles,temperature,state\r\n' >"$figures/batch.csv"
    run --plot "$figures"
    expect_status 0
    for png in pvt-particles.png pvt-temperature.png spread.png pressure-particles.png pressure-temperature.png; do
        [ "$(head -c 8 "$figures/$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            fail "$png is missing or not a PNG"
    done

    case_name="with the piston moving, P against T and N is left out, and said why"
    printf "'--sweeps' '30000'\n" >"$figures/.particulas-batch/fixed"
    rm -f "$figures"/*.png
    run --plot "$figures"
    expect_status 0
    grep -q "warning: pressure-temperature.png is left out: the piston moves" "$work/err" || fail "no word on P against T"
    grep -q "warning: spread.png: the piston moves" "$work/err" || fail "no word on the spread"
    [ -e "$figures/pressure-temperature.png" ] && fail "pressure-temperature.png was drawn"
    [ -e "$figures/spread.png" ] || fail "spread.png was not drawn"

    case_name="the figures of real batches: P.V/T against a setting, and of seeds alone"
    run --plot "$grid"
    expect_status 0
    [ -s "$grid/pvt-sweeps.png" ] && [ -s "$grid/pvt-skip.png" ] || fail "no pvt-sweeps.png and pvt-skip.png"
    run --plot --program "$program" "$work/seeds" --seed 0-4 -- --sweeps 400
    expect_status 0
    [ -s "$work/seeds/pvt-seed.png" ] || fail "no pvt-seed.png"

    # Each point's N is its runs' own, as their summaries give it with the
    # settings they ran with: the ideal gas's lines and P.V/(N.T) are drawn
    # from it.
    case_name="the figures of a real batch over N and T, the volume held"
    gas=$work/gas
    run --plot --program "$program" "$gas" --seed 0-1 --particles 100,1000,10000 --temperature 400,1600 -- \
        --sweeps 600 --piston-speed 0 --height 150
    expect_status 0
    grep -q warning "$work/err" && fail "it warned"
    for png in pvt-particles.png pvt-temperature.png spread.png pressure-particles.png pressure-temperature.png; do
        [ "$(head -c 8 "$gas/$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            fail "$png is missing or not a PNG"
    done
    [ "$(column "$gas/points.csv" N | tr '\n' ' ')" = "100 100 1000 1000 10000 10000 " ] &&
        [ "$(column "$gas/points.csv" particles | tr '\n' ' ')" = "100 100 1000 1000 10000 10000 " ] ||
        fail "points.csv's N is not each point's particles: $(column "$gas/points.csv" N | tr '\n' ' ')"
    summary=$gas/particles=10000,temperature=1600/seed=1/summary.txt
    [ "$(key "$summary" N)" = 10000 ] && [ "$(key "$summary" particles)" = 10000 ] &&
        [ "$(key "$summary" temperature)" = 1600 ] && [ "$(key "$summary" height)" = 150 ] &&
        [ "$(key "$summary" piston-speed)" = 0 ] || fail "the summary's settings: $(cat "$summary")"
fi

finish
