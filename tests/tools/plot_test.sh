#!/bin/sh
# particulas-plot on small runs written by hand, on damaged copies of them,
# and on the files of a real run.
#
# Usage: plot_test.sh PLOT_TOOL [PROGRAM]
# Exits 77 (skipped) when gnuplot is not installed.
set -u
. "$(dirname "$0")/../support/shell_test.sh"

# Some cases run from inside the data folder.
plot=$(realpath "$1")
program=${2:+$(realpath "$2")}

if ! command -v gnuplot >/dev/null 2>&1; then
    echo "gnuplot is not installed (Debian: gnuplot-nox): skipped"
    exit 77
fi

scratch plot-test

# A failure shows what the tool said.
shown_streams="$work/out $work/err"

# Runs the tool with the arguments given; status, out and err hold what
# came of it.
run() {
    "$plot" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

is_png() {
    [ -s "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
}

expect_status() {
    [ "$status" = "$1" ] || fail "status $status, $1 expected"
}

expect_err() {
    grep -qF -- "$1" "$work/err" || fail "no message with '$1'"
}

expect_pngs() {
    png_dir=$1
    shift
    for png in "$@"; do
        is_png "$png_dir/$png" || fail "$png is missing or not a PNG"
    done
}

expect_no_png() {
    for png in "$1"/*.png; do
        [ -e "$png" ] && fail "${png##*/} was written"
    done
}

# Every "wrote NAME" line names a PNG at NAME, as seen from here; at least
# one was written.
expect_wrote_pngs() {
    grep -q '^wrote ' "$work/out" || fail "no picture was named"
    sed -n 's/^wrote \(.*\.png\)\( (.*)\)\{0,1\}$/\1/p' "$work/out" >"$work/wrote"
    while IFS= read -r written; do
        is_png "$written" && [ ! -d "$written" ] || fail "'$written' was named, but is no PNG"
    done <"$work/wrote"
}

# A run of three measurements and two histograms, as the program writes it:
# " ; " between fields, CR LF line ends.  The histograms count 5 particles
# on each line from -50 to 49.
write_run() {
    mkdir -p "$1"
    printf '%s\r\n' '1 ; 0.0352305 ; 0.0296384 ; 0.0351971' \
        '2 ; 0.0341037 ; 0.0271201 ; 0.0354906' \
        '3 ; 0.0367135 ; 0.0286278 ; 0.0353583' >"$1/pressao.dat"
    printf '%s\r\n' 1046.1346 976.25133 980.20003 >"$1/pvt.dat"
    label=-100
    while [ "$label" -le 99 ]; do
        if [ "$label" -ge -50 ] && [ "$label" -lt 50 ]; then count=5; else count=0; fi
        printf '%s ; %s\r\n' "$label" "$count"
        label=$((label + 1))
    done >"$1/VEL_0.DAT"
    cp "$1/VEL_0.DAT" "$1/VEL_-3.DAT"
}

# The table of the same run, as particulas --table writes it; with EXTRA
# columns after the known ones when given, as a later particulas may add.
write_table() {
    extra_names=${2:+,$2}
    extra_values=${3:+,$3}
    printf '%s\r\n' "measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT$extra_names" \
        "1,200,290.0000000025102,26100000.00022592,0.0352305,0.0296384,0.0351971,0.033355,2496.547,832.18,1046.1346$extra_values" \
        "2,400,280.0000000025102,25200000.00022592,0.0341037,0.0271201,0.0354906,0.032238,2496.538,832.17,976.25133$extra_values" \
        "3,600,270.0000000025102,24300000.00022592,0.0367135,0.0286278,0.0353583,0.033567,2496.541,832.18,980.20003$extra_values" \
        >"$1"
}

# Puts TEXT (with CR LF) in the place of line LINE of FILE.
replace_line() {
    awk -v n="$2" -v text="$3" 'NR == n { printf "%s\r\n", text; next } { print }' "$1" >"$1.new" &&
        mv "$1.new" "$1"
}

run_files="pressures.png pvt.png VEL_0.png VEL_-3.png"

# --- good runs --------------------------------------------------------------

case_name="a run as the program writes it"
dir=$work/good
write_run "$dir"
cksum "$dir"/*.dat "$dir"/*.DAT >"$work/before"
(cd "$dir" && "$plot" >"$work/out" 2>"$work/err")
status=$?
expect_status 0
# shellcheck disable=SC2086
expect_pngs "$dir" $run_files
[ -s "$work/err" ] && fail "warnings for a good run"
cksum "$dir"/*.dat "$dir"/*.DAT | cmp -s - "$work/before" || fail "the data files were changed"

case_name="the same run with LF line ends"
dir=$work/lf
write_run "$dir"
for f in "$dir"/*.dat "$dir"/*.DAT; do
    tr -d '\r' <"$f" >"$f.new" && mv "$f.new" "$f"
done
run "$dir"
expect_status 0
# shellcheck disable=SC2086
expect_pngs "$dir" $run_files

# The temporary folder is the one name that reaches gnuplot's own scripts.
case_name="folders with spaces and quotes in their names"
dir="$work/run 'one' \"x\" & \\"
out="$dir/plots 'of it'/new"
write_run "$dir"
mkdir "$work/tmp 'q'"
TMPDIR="$work/tmp 'q'" run --output "$out" "$dir"
expect_status 0
# shellcheck disable=SC2086
expect_pngs "$out" $run_files
expect_no_png "$dir"

case_name="infinities and not-a-numbers"
dir=$work/special
write_run "$dir"
replace_line "$dir/pressao.dat" 2 '2 ; 0.0341037 ; +INF ; -INF'
replace_line "$dir/pvt.dat" 3 '-NAN'
run "$dir"
expect_status 0
expect_err "pressao.dat: 2 values are +INF, -INF, +NAN or -NAN (the first on line 2)"
expect_err "pvt.dat:3: a value is +INF, -INF, +NAN or -NAN"
expect_pngs "$dir" pressures.png pvt.png

# A killed run can leave half a record; what is whole is still plotted.
case_name="a last line without its line end"
dir=$work/cut
write_run "$dir"
printf '4 ; 0.03' >>"$dir/pressao.dat"
run "$dir"
expect_status 0
expect_err "pressao.dat:4: the last line has no line end"
expect_pngs "$dir" pressures.png

# --- the table and an earlier run's histograms --------------------------------

case_name="a run with its table"
dir=$work/table
write_run "$dir"
write_table "$dir/gas.csv"
run "$dir"
expect_status 0
# shellcheck disable=SC2086
expect_pngs "$dir" $run_files pv.png
[ -s "$work/err" ] && fail "warnings for a good run with its table"
grep -qx "wrote $dir/pv.png" "$work/out" || fail "pv.png was not named"

case_name="a table named on the command line, from elsewhere"
dir=$work/table-elsewhere
write_run "$dir"
write_table "$work/elsewhere.csv"
run --table "$work/elsewhere.csv" "$dir"
expect_status 0
expect_pngs "$dir" pv.png

case_name="two tables in the folder"
dir=$work/two-tables
write_run "$dir"
write_table "$dir/a.csv"
write_table "$dir/b.csv"
printf 'x,y\r\n1,2\r\n' >"$dir/not-a-table.csv"
run "$dir"
expect_status 0
expect_err "holds several tables ('a.csv', 'b.csv'); name one with --table to draw pv.png"
[ -e "$dir/pv.png" ] && fail "pv.png was drawn from one of two tables"

case_name="a malformed table"
dir=$work/bad-table
write_run "$dir"
write_table "$dir/gas.csv"
replace_line "$dir/gas.csv" 3 '2,400,280,25200000,0.0341037,0.0271201,0.0354906,0.032238,2496.538,832.17'
run "$dir"
expect_status 0
expect_err "$dir/gas.csv:3: 11 fields separated by commas are expected, one a column of the header; 10 were found"
expect_err "$dir/gas.csv cannot be read as a table; there is no pv.png"
# shellcheck disable=SC2086
expect_pngs "$dir" $run_files
[ -e "$dir/pv.png" ] && fail "pv.png was drawn from a malformed table"
rm -f "$dir"/*.png
run --table "$dir/gas.csv" "$dir"
expect_status 1

# Columns after the known ones, which a later particulas may add, are taken
# without a word; a row must still have one field a column of the header.
case_name="a table with more columns than the known ones"
dir=$work/wider-table
write_run "$dir"
write_table "$dir/gas.csv" "Tx,Ty,Tz,hits_x,hits_y,hits_z,collisions" "832.1,831.9,832.5,1204,1187,1199,0"
run "$dir"
expect_status 0
expect_pngs "$dir" pv.png
[ -s "$work/err" ] && fail "warnings for a table with more columns"
replace_line "$dir/gas.csv" 3 '2,400,280,25200000,0.0341037,0.0271201,0.0354906,0.032238,2496.538,832.17,976.25133,832.1'
run --table "$dir/gas.csv" "$dir"
expect_status 1
expect_err "gas.csv:3: 18 fields separated by commas are expected, one a column of the header; 12 were found"

# A table with each axis's temperature, the walls' hits and N: the axes'
# temperatures over the run, and, as its piston moved, T against Ly with
# the adiabat; no P against T, whose line needs a held volume.  N is read
# from the table: the ideal value and the lines are those of its N.
case_name="a table with the axes' columns"
dir=$work/axes-table
write_run "$dir"
write_table "$dir/gas.csv" "Tx,Ty,Tz,hits_x,hits_y,hits_z,N" "832.1,831.9,832.5,1204,1187,1199,4000"
run "$dir"
expect_status 0
[ -s "$work/err" ] && fail "warnings for a table with the axes' columns"
expect_pngs "$dir" pv.png temperatures.png adiabat.png
[ -e "$dir/pt.png" ] && fail "pt.png was drawn for a volume that was not held"
grep -qx "wrote $dir/adiabat.png" "$work/out" || fail "adiabat.png was not named"

case_name="a table of a held volume"
dir=$work/held-table
write_run "$dir"
write_table "$dir/gas.csv" "Tx,Ty,Tz,hits_x,hits_y,hits_z,N" "832.1,831.9,832.5,1204,1187,1199,1000"
for n in 2 3 4; do
    awk -v n="$n" -F, 'BEGIN { OFS = "," } NR == n { $3 = 150; $4 = 13500000 } { print }' "$dir/gas.csv" >"$dir/gas.new" &&
        mv "$dir/gas.new" "$dir/gas.csv"
done
run "$dir"
expect_status 0
expect_pngs "$dir" pv.png temperatures.png pt.png
[ -e "$dir/adiabat.png" ] && fail "adiabat.png was drawn for a held volume"

# A histogram of a large gas: up to the 10000000 particles a run may have
# in one bin.
case_name="a histogram of 4000000 particles"
dir=$work/large-histogram
write_run "$dir"
replace_line "$dir/VEL_0.DAT" 101 "0 ; 4000000"
run "$dir"
expect_status 0
[ -s "$work/err" ] && fail "warnings for a histogram of a large gas"
expect_pngs "$dir" VEL_0.png

case_name="a table whose N changes"
dir=$work/changing-n
write_run "$dir"
write_table "$dir/gas.csv" "Tx,Ty,Tz,hits_x,hits_y,hits_z,N" "832.1,831.9,832.5,1204,1187,1199,1000"
replace_line "$dir/gas.csv" 3 '2,400,280,25200000,0.0341037,0.0271201,0.0354906,0.032238,2496.538,832.17,976.25133,832.1,831.9,832.5,1204,1187,1199,2000'
run --table "$dir/gas.csv" "$dir"
expect_status 1
expect_err "gas.csv:3: N is 2000 where the rows before say 1000"

# Names the program can write a table under, as printf %b writes them, and
# as a message shows them: the table is found as the folder's one table, or
# named from inside the folder, and drawn; beside another table, both are
# named, every byte that could act on a terminal or hide written out.
while IFS='|' read -r written expected; do
    name=$(printf '%bx' "$written")
    name=${name%x}
    case_name="a table named '$expected'"
    dir=$work/named
    rm -rf "$dir"
    write_run "$dir"
    write_table "$dir/$name"
    run "$dir"
    expect_status 0
    expect_pngs "$dir" pv.png
    [ -s "$work/err" ] && fail "warnings for the folder's one table"
    expect_wrote_pngs
    rm "$dir/pv.png"
    (cd "$dir" && "$plot" --table "$name" >"$work/out" 2>"$work/err")
    status=$?
    expect_status 0
    expect_pngs "$dir" pv.png
    rm "$dir/pv.png"
    write_table "$dir/other.csv"
    run "$dir"
    expect_status 0
    expect_err "holds several tables ("
    expect_err "'$expected'"
    expect_err "'other.csv'"
    [ -e "$dir/pv.png" ] && fail "pv.png was drawn from one of two tables"
    LC_ALL=C grep -q "$(printf '[\033\377]')" "$work/err" && fail "a raw byte reached the terminal"
done <<'EOF2'
my table.csv|my table.csv
it's "quoted".csv|it's "quoted".csv
 space first.csv| space first.csv
two\nlines.csv|two\x0alines.csv
-rf.csv|-rf.csv
a=b.csv|a=b.csv
back\\slash.csv|back\\slash.csv
física.csv|física.csv
\033[31mred.csv|\x1b[31mred.csv
\377not UTF-8.csv|\xffnot UTF-8.csv
EOF2

case_name="histograms of an earlier run"
dir=$work/earlier
write_run "$dir"
printf '# the list particulas keeps\r\nVEL_-3.DAT\r\n' >"$dir/earlier-histograms.txt"
printf 'an old picture' >"$dir/VEL_-3.png"
run "$dir"
expect_status 0
expect_err "VEL_-3.DAT is a histogram of an earlier run ($dir/earlier-histograms.txt lists it); it is left out"
expect_pngs "$dir" pressures.png pvt.png VEL_0.png
[ -e "$dir/VEL_-3.png" ] && fail "the earlier run's histogram still has a picture"
grep -qF "removed $dir/VEL_-3.png, the picture of an earlier run's histogram" "$work/out" ||
    fail "the removed picture was not named"

# --- nothing to plot --------------------------------------------------------

case_name="an empty folder"
mkdir "$work/empty"
run "$work/empty"
expect_status 1
expect_err "no data files in the folder '$work/empty'"
expect_no_png "$work/empty"

case_name="a run too short for a measurement"
dir=$work/short
mkdir "$dir"
: >"$dir/pressao.dat"
: >"$dir/pvt.dat"
run "$dir"
expect_status 1
expect_err "pressao.dat holds no measurement yet"
expect_err "nothing to plot"

# --- malformed lines: file, line, what is put there (or "cut" for a file
# that ends before the line, "empty" for an empty file), and the start of
# the message.  A malformed pressao.dat or pvt.dat stops everything: nothing
# may be plotted, not even from the files that are good.  A malformed
# histogram is left out on its own, and the rest is plotted.

while IFS='|' read -r file line text message; do
    case_name="$file line $line: '$text'"
    dir=$work/bad
    rm -rf "$dir"
    write_run "$dir"
    case $text in
        cut) head -n $((line - 1)) "$dir/$file" >"$dir/$file.new" && mv "$dir/$file.new" "$dir/$file" ;;
        empty) : >"$dir/$file" ;;
        *) replace_line "$dir/$file" "$line" "$text" ;;
    esac
    run "$dir"
    expect_err "$dir/$file:$line: $message"
    case $file in
        VEL_*)
            expect_status 0
            expect_err "$dir/$file cannot be read as a histogram; it is left out"
            n=${file#VEL_}
            n=${n%.DAT}
            [ -e "$dir/VEL_$n.png" ] && fail "VEL_$n.png was written"
            for png in $run_files; do
                [ "$png" = "VEL_$n.png" ] || is_png "$dir/$png" || fail "$png is missing or not a PNG"
            done ;;
        *)
            expect_status 1
            expect_no_png "$dir" ;;
    esac
done <<'EOF'
pressao.dat|2|2 ; 0.0341037 ; 0.0271201|4 fields separated by " ; " are expected, 3 were found
pressao.dat|3|3 ; 0.0367135 ; 0.0286278 ; 0.0353583 ; |4 fields separated by " ; " are expected, 5 were found
pressao.dat|2|2;0.0341037;0.0271201;0.0354906|4 fields separated by " ; " are expected, 1 was found
pressao.dat|3|3 ; 0.0367135 ; 0,0286 ; 0.0353583|the pressure on y = 0 is "0,0286", not a number
pressao.dat|1|one ; 0.0352305 ; 0.0296384 ; 0.0351971|the measurement number is "one", not a number
pressao.dat|2||the line is empty
pvt.dat|2|976.25133 ; 980.20003|one number is expected, 2 fields separated by " ; " were found
VEL_0.DAT|10|-80 ; 1|the label is "-80" where -91 is expected
VEL_-3.DAT|200|99 ; 10000001|the count is "10000001", not a whole number from 0 to 10000000
VEL_0.DAT|151|cut|the file ends after 150 lines; a histogram file has 200
VEL_0.DAT|1|empty|the file ends after 0 lines; a histogram file has 200
EOF

# A bad line is shown with its control characters and its bytes above 0x7F
# written out, never sent to the terminal as they are.
case_name="a bad line with control characters and bytes above 0x7F"
dir=$work/bytes
write_run "$dir"
replace_line "$dir/pressao.dat" 2 "$(printf '2 ; 0.03\033[31m ; \377\376 ; \\x')"
run "$dir"
expect_status 1
expect_err 'the pressure on x = 0 is "0.03\x1b[31m", not a number: "2 ; 0.03\x1b[31m ; \xff\xfe ; \\x"'
LC_ALL=C grep -q "$(printf '[\033\377\376]')" "$work/err" && fail "a raw byte reached the terminal"

# --- odd names ----------------------------------------------------------------

# Folder names that a command would take for an option or for an awk
# assignment: the last line of pressao.dat is still checked.
for name in "-rf" "x=y"; do
    case_name="a folder named '$name'"
    dir=$work/$name
    write_run "$dir"
    printf '4 ; 0.03' >>"$dir/pressao.dat"
    (cd "$work" && "$plot" -- "$name" >"$work/out" 2>"$work/err")
    status=$?
    expect_status 0
    expect_err "$name/pressao.dat:4: the last line has no line end"
    # shellcheck disable=SC2086
    expect_pngs "$dir" $run_files
done

# A temporary folder whose name would end a gnuplot string and start a
# command of its own, by a quote, a newline or a `backquote`.
case_name="a TMPDIR that tries to talk to gnuplot"
dir=$work/inject
write_run "$dir"
# shellcheck disable=SC2016 # the backquotes are meant for gnuplot, not the shell
for tmp_name in "q'
system('touch $work/injected-quote')
#" "n
system('touch $work/injected-newline')
#" 'b`touch injected-backquote`'; do
    mkdir -p "$work/$tmp_name"
    TMPDIR="$work/$tmp_name" run "$dir"
    expect_status 0
    # shellcheck disable=SC2086
    expect_pngs "$dir" $run_files
done
for injected in "$work"/injected-* "$dir"/injected-*; do
    [ -e "$injected" ] && fail "gnuplot ran a command: ${injected##*/}"
done

# --- where the pictures go ----------------------------------------------------

# An output folder whose name is no easy one: the pictures go there and the
# lines that name them name it, written out.
case_name="an output folder with a newline, an escape and a leading dash"
dir=$work/odd-output
write_run "$dir"
out_name=$(printf -- '-o\n\033[2J')
(cd "$work" && "$plot" --output "$out_name" "$dir" >"$work/out" 2>"$work/err")
status=$?
expect_status 0
# shellcheck disable=SC2086
expect_pngs "$work/$out_name" $run_files
grep -qxF 'wrote -o\x0a\x1b[2J/pvt.png' "$work/out" || fail "pvt.png was not named as written out"
LC_ALL=C grep -q "$(printf '\033')" "$work/out" && fail "a raw ESC reached the terminal"

# A picture's place that is a folder, an output "folder" that is a file, a
# folder that cannot be written, a file-size limit, a gnuplot that cuts its
# pictures short and says nothing (as on a full disk): one line, status 1,
# and no picture written, half-written or replaced.  Each case is what is
# put in the way, then the start of the message.
dir=$work/blocked-run
write_run "$dir"
# It writes the first 16 bytes of a PNG for each picture, and exits 0.
mkdir "$work/cutting-gnuplot"
cat >"$work/cutting-gnuplot/gnuplot" <<'EOF2'
#!/bin/sh
sed -n "s/^set output ('\(.*\)')\$/\1/p" "$1" | while IFS= read -r png; do
    printf '\211PNG\r\n\032\n\0\0\0\rIHDR' >"$png"
done
EOF2
chmod +x "$work/cutting-gnuplot/gnuplot"
while IFS='|' read -r obstacle message; do
    case_name="the pictures' place: $obstacle"
    out=$work/blocked
    rm -rf "$out"
    mkdir "$out"
    printf 'an old picture' >"$out/pressures.png"
    limit=unlimited
    path=$PATH
    case $obstacle in
        "pvt.png is a folder") mkdir "$out/pvt.png" ;;
        "pvt.png is a link to a folder") mkdir "$work/elsewhere-folder" && ln -s "$work/elsewhere-folder" "$out/pvt.png" ;;
        "the output is a file") rm -rf "$out" && printf 'a file' >"$out" ;;
        "the output folder is read-only")
            [ "$(id -u)" = 0 ] && continue  # root writes anyway
            chmod a-w "$out" ;;
        "a file-size limit of 24 blocks") limit=24 ;;
        "a gnuplot that cuts its pictures short") path=$work/cutting-gnuplot:$PATH ;;
    esac
    (ulimit -f "$limit" && PATH=$path exec "$plot" --output "$out" "$dir") >"$work/out" 2>"$work/err"
    status=$?
    [ -d "$out" ] && chmod u+w "$out"
    expect_status 1
    case $message in *BLOCKED*) message=${message%%BLOCKED*}$out${message#*BLOCKED} ;; esac
    expect_err "$message"
    [ "$(grep -c . "$work/err")" = 1 ] || [ "$obstacle" = "a file-size limit of 24 blocks" ] || fail "more than one line"
    [ -s "$work/out" ] && fail "a picture was named: $(cat "$work/out")"
    if [ -d "$out" ]; then
        [ "$(cat "$out/pressures.png")" = "an old picture" ] || fail "the old pressures.png was replaced"
        for left in "$out"/*.png "$out"/*.png/*; do
            [ -f "$left" ] && [ "$left" != "$out/pressures.png" ] && fail "${left#"$out"/} was written"
        done
        for left in "$out"/.particulas-plot.*; do
            [ -e "$left" ] && fail "the folder ${left#"$out"/} was left"
        done
    else
        [ "$(cat "$out")" = "a file" ] || fail "the file named as the output was changed"
    fi
done <<'EOF2'
pvt.png is a folder|cannot write BLOCKED/pvt.png: it is a folder
pvt.png is a link to a folder|cannot write BLOCKED/pvt.png: it is a folder
the output is a file|cannot write the pictures to 'BLOCKED': it is not a folder
the output folder is read-only|cannot write in the folder 'BLOCKED': Permission denied
a file-size limit of 24 blocks|gnuplot could not draw the plots
a gnuplot that cuts its pictures short|gnuplot wrote pressures.png only in part; nothing was plotted
EOF2

# A line far longer than any the program writes is named by its file and
# line and passed over in time in proportion to the file, never read whole
# (bench/plot_bench.sh times it): a last line of 4 MB without its line end,
# which a killed run may leave, and one inside each kind of file.
case_name="a last line of 4 MB without its line end"
dir=$work/long-last-line
write_run "$dir"
head -c 4000000 /dev/zero | tr '\0' 7 >>"$dir/pvt.dat"
run "$dir"
expect_status 0
expect_err "pvt.dat:4: the last line has no line end"
expect_pngs "$dir" pressures.png pvt.png
while read -r file line status_wanted message; do
    case_name="a line of 4 MB in $file"
    dir=$work/long-line
    rm -rf "$dir"
    write_run "$dir"
    write_table "$dir/gas.csv"
    {
        head -n $((line - 1)) "$dir/$file"
        head -c 4000000 /dev/zero | tr '\0' 7
        printf '\r\n'
        tail -n +$((line + 1)) "$dir/$file"
    } >"$dir/$file.new" && mv "$dir/$file.new" "$dir/$file"
    run "$dir"
    expect_status "$status_wanted"
    expect_err "$dir/$file:$line: the line is longer than 4096 characters"
    expect_err "$message"
    [ "$(wc -c <"$work/err")" -lt 2000 ] || fail "the line was shown in full"
done <<'EOF2'
pressao.dat 2 1 nothing was plotted
VEL_0.DAT 7 0 VEL_0.DAT cannot be read as a histogram
gas.csv 3 0 gas.csv cannot be read as a table
EOF2

# --- long runs --------------------------------------------------------------

# Beyond 4000 measurements the points are binned, and the plot says so.
case_name="a run of 10000 measurements"
dir=$work/long
mkdir "$dir"
LC_ALL=C awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "%d ; %.6g ; %.6g ; %.6g\r\n", i, 0.03 + (i % 56) / 1000, 0.03, 0.031 }' >"$dir/pressao.dat"
LC_ALL=C awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "%.8g\r\n", 990 + i % 20 }' >"$dir/pvt.dat"
run "$dir"
expect_status 0
expect_pngs "$dir" pressures.png pvt.png
grep -qF "pressures.png (10000 measurements in bins of 5)" "$work/out" || fail "the pressures were not binned"
grep -qF "pvt.png (10000 measurements in bins of 5)" "$work/out" || fail "P.V/T was not binned"
[ -s "$work/err" ] && fail "warnings for a long run"

# --- the command line -------------------------------------------------------

for args in "--bogus" "a b" "--output" "--table" "--table=" "$(printf -- '--bogus\033[2J')"; do
    case_name="the command line '$args'"
    # shellcheck disable=SC2086 # one word per argument
    run $args
    expect_status 2
    expect_err "Try 'particulas-plot --help'"
    LC_ALL=C grep -q "$(printf '\033')" "$work/err" && fail "a raw ESC reached the terminal"
done
expect_err "unknown option '--bogus\x1b[2J'"

case_name="--help"
run --help
expect_status 0
grep -q '^Usage: particulas-plot' "$work/out" || fail "no usage text"

# --- the real program's files -----------------------------------------------

if [ -n "$program" ]; then
    # Its table under a name with a space, as a teacher may well give it.
    case_name="a run of the program"
    dir=$work/real
    mkdir "$dir"
    (cd "$dir" && "$program" --headless --seed 42 --sweeps 1000 --key 1:H --key 500:H --table "my table.csv") ||
        fail "the program failed"
    run "$dir"
    expect_status 0
    expect_pngs "$dir" pressures.png pvt.png VEL_0.png VEL_1.png pv.png temperatures.png adiabat.png
    expect_wrote_pngs
    [ -s "$work/err" ] && fail "warnings for the program's own files"

    # The same folder again, with a run of the same gas but shorter, fewer
    # histograms and no table: nothing of the first may pass for the second.
    case_name="a second run of the program in the same folder"
    (cd "$dir" && "$program" --headless --seed 42 --sweeps 800 --key 1:H 2>/dev/null) || fail "the program failed"
    run "$dir"
    expect_status 0
    expect_err "VEL_1.DAT is a histogram of an earlier run"
    expect_err "my table.csv is not the table of the run in $dir/pressao.dat: its line 6 is not measurement 5 there"
    [ -e "$dir/VEL_1.png" ] && fail "the first run's VEL_1.png is still beside the second run's plots"
    [ -e "$dir/pv.png" ] && fail "pv.png was drawn from the first run's table"
    # Hard spheres: the histograms drawn with the Gaussian of the run's T,
    # the table's (its collisions column says the particles collide); of
    # each histogram's own T where the run's changed (heat, a moving
    # piston, whose adiabat is then the monatomic gas's); without
    # collisions, none.  The script gnuplot is handed says which.
    real_gnuplot=$(command -v gnuplot)
    mkdir -p "$work/recording-gnuplot"
    printf '#!/bin/sh\ncp "$1" "%s"\nexec "%s" "$@"\n' "$work/plot.gp" "$real_gnuplot" >"$work/recording-gnuplot/gnuplot"
    chmod +x "$work/recording-gnuplot/gnuplot"
    while IFS='|' read -r what options gaussian; do
        case_name="a run of spheres: $what"
        sdir=$work/spheres
        rm -rf "$sdir"
        mkdir "$sdir"
        # shellcheck disable=SC2086 # the options are words
        (cd "$sdir" && "$program" --headless --quiet --seed 3 --sweeps 1000 --key 900:H $options \
            --table t.csv) || fail "the program failed"
        PATH=$work/recording-gnuplot:$PATH run "$sdir"
        expect_status 0
        expect_pngs "$sdir" VEL_0.png
        run_t=$(tail -n 1 "$sdir/t.csv" | cut -d, -f10 | LC_ALL=C awk '{ printf "%.4g", $1 }')
        case $gaussian in
            none) grep -q 'Gaussian' "$work/plot.gp" && fail "a Gaussian drawn for free particles" ;;
            run) grep -qF "equilibrium: Gaussian of T = $run_t, the run’s" "$work/plot.gp" ||
                fail "no Gaussian of the run's T = $run_t" ;;
            own) grep -qF ", their own'" "$work/plot.gp" || fail "no Gaussian of the histogram's own T"
                grep -qF "Gaussian of T = $run_t," "$work/plot.gp" && fail "the run's last T drawn for a T that changed" ;;
        esac
        case $what in
            *pressed*) grep -qF "adiabat: T·V^(2/3) constant" "$work/plot.gp" || fail "no adiabat of a monatomic gas" ;;
            *) grep -qF "V^(2/3)" "$work/plot.gp" && fail "an adiabat of spheres for $what" ;;
        esac
    done <<'EOF'
free particles|--piston-speed 0|none
spheres at a held T|--piston-speed 0 --collisions 10|run
spheres heated|--piston-speed 0 --collisions 10 --key 500:heat|own
spheres pressed by the elastic piston|--piston elastic --collisions 5|own
EOF

    case_name="an earlier table from another gas"
    (cd "$dir" && "$program" --headless --seed 41 --sweeps 800 2>/dev/null) || fail "the program failed"
    run "$dir"
    expect_err "my table.csv is not the table of the run in $dir/pressao.dat: its line 2 is not measurement 1 there"
fi

finish
