#!/bin/sh
# ./run.sh started from another folder: the program runs there, so that its
# files land where the user is and not in the source tree.  run.sh runs in
# a copy of the tree whose tools/install-deps and cmake are stand-ins (the
# build is the real program's, linked in), so that the test neither
# installs nor builds anything, nor touches the real build folder.
#
# Usage: run_sh_test.sh RUN_SH PROGRAM
set -u
. "$(dirname "$0")/../support/shell_test.sh"

run_sh=$(realpath "$1")
program=$(realpath "$2")
scratch run-sh
tree="$work/source tree"
mkdir -p "$tree/tools" "$work/bin"
cp "$run_sh" "$tree/run.sh"
printf '#!/bin/sh\necho "$@" >>"%s/install-deps.log"\n' "$work" >"$tree/tools/install-deps"
# cmake as run.sh calls it: configure, then build the program.
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
echo "\$(pwd): \$*" >>"$work/cmake.log"
case "\$1" in
    --build) mkdir -p build/bin && ln -sf "$program" build/bin/particulas ;;
esac
STUB
chmod +x "$tree/run.sh" "$tree/tools/install-deps" "$work/bin/cmake"
PATH="$work/bin:$PATH"
export PATH

case_name="started from another folder, by a relative path"
here="$work/the class's folder"
mkdir "$here"
(cd "$here" && ../"source tree"/run.sh --headless --seed 3 --sweeps 400 --key 2:H >"$work/out" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
for f in pressao.dat pvt.dat VEL_0.DAT; do
    [ -s "$here/$f" ] || fail "no $f where run.sh was started"
    [ ! -e "$tree/$f" ] || fail "$f was written into the source tree"
done
grep -q "^$tree: -S . -B build" "$work/cmake.log" || fail "the build was not configured in the source tree: $(cat "$work/cmake.log")"
[ "$(cat "$work/install-deps.log")" = run ] || fail "install-deps was not asked for the run group"

case_name="relative names given to the program"
(cd "$here" && "$tree/run.sh" --headless --seed 3 --sweeps 400 --output "run 2" --table t.csv >/dev/null 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
[ -s "$here/run 2/t.csv" ] && [ -s "$here/run 2/pvt.dat" ] || fail "the output folder is not where run.sh was started"

case_name="started from the source tree itself"
(cd "$tree" && ./run.sh --headless --seed 3 --sweeps 200 >/dev/null 2>"$work/err")
[ -s "$tree/pvt.dat" ] || fail "no pvt.dat in the folder it was started from: $(cat "$work/err")"

finish
