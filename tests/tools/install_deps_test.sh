#!/bin/sh
# tools/install-deps: what each group holds, and what it asks apt-get for.
# dpkg-query, apt-get and sudo are stand-ins on PATH that say what they were
# asked, so that nothing is installed.
#
# Usage: install_deps_test.sh INSTALL_DEPS
set -u
. "$(dirname "$0")/../support/shell_test.sh"

scratch deps-test
# The tool in a tree of its own, with the page tests' lockfile, so that what
# it does with npm is seen there and not in the real tree.
mkdir -p "$work/tree/tools" "$work/tree/tests/web/node_modules"
cp "$1" "$work/tree/tools/install-deps"
tool="$work/tree/tools/install-deps"
lockfile="$work/tree/tests/web/package-lock.json"
stamp="$work/tree/tests/web/node_modules/.installed-from-package-lock.json"
echo '{"lockfileVersion": 3}' >"$lockfile"
cp "$lockfile" "$stamp"

for group in run test all; do
    "$tool" --print "$group" >"$work/$group" 2>"$work/err" || fail "--print $group failed: $(cat "$work/err")"
done

case_name="run builds and runs, and holds no compiler for fuzzing, no test or benchmark tool"
for needed in cmake g++ libsdl2-dev; do
    grep -qx "$needed" "$work/run" || fail "$needed is missing"
done
for foreign in clang llvm gtest googletest benchmark hyperfine xvfb xdotool imagemagick groff lintian; do
    grep -q "$foreign" "$work/run" && fail "it names $(grep "$foreign" "$work/run" | tr '\n' ' ')"
done

case_name="each group holds the one before it, and adds to it"
for pair in "run test" "test all"; do
    smaller=${pair% *}
    larger=${pair#* }
    extra=$(grep -vxF -f "$work/$larger" "$work/$smaller")
    [ -z "$extra" ] || fail "$larger lacks $smaller's $extra"
    [ "$(wc -l <"$work/$larger")" -gt "$(wc -l <"$work/$smaller")" ] || fail "$larger adds nothing to $smaller"
done
grep -qx libgtest-dev "$work/test" || fail "test has no GoogleTest"
for needed in clang-14 libbenchmark-dev lintian; do
    grep -qx "$needed" "$work/all" || fail "all has no $needed"
done

case_name="a package is named once"
for group in run test all; do
    twice=$(sort "$work/$group" | uniq -d)
    [ -z "$twice" ] || fail "$group names $twice twice"
done

case_name="a wrong group or a stray argument is refused"
for arguments in "bogus" "--print" "--print bogus" "run test"; do
    # shellcheck disable=SC2086
    "$tool" $arguments >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 2 ] || fail "'$arguments' gave status $status"
    grep -q usage "$work/err" || fail "'$arguments' gave no usage line"
    [ -s "$work/out" ] && fail "'$arguments' printed a list"
done

# The stand-ins.  dpkg-query reports every package named in $work/installed
# as installed, those in $work/removed as removed with their configuration
# files left, and knows nothing of the others; apt-get and sudo log their
# arguments.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
shift 2
for p in "\$@"; do
    grep -qx "\$p" "$work/installed" && echo "\$p install ok installed"
    grep -qx "\$p" "$work/removed" && echo "\$p deinstall ok config-files"
done
exit 0
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$work/log"
EOF
cat >"$work/bin/npm" <<EOF
#!/bin/sh
echo "npm \$* in \$(pwd)" >>"$work/log"
EOF
cat >"$work/bin/sudo" <<EOF
#!/bin/sh
echo "sudo" >>"$work/log"
exec "\$@"
EOF
chmod +x "$work/bin/"*

# install GROUP: runs the tool with the stand-ins; `log` is what they were asked.
install() {
    : >"$work/log"
    PATH="$work/bin:$PATH" "$tool" "$1" >"$work/out" 2>"$work/err"
    status=$?
    log=$(grep -v '^sudo$' "$work/log" | grep -v '^apt-get update')
}

case_name="nothing is installed when every package is there"
cp "$work/all" "$work/installed"
: >"$work/removed"
install all
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
[ -s "$work/log" ] && fail "it ran $(cat "$work/log")"

case_name="only the missing packages of the group asked for are installed"
grep -vx -e g++ -e xvfb -e lintian "$work/all" >"$work/installed"
echo xvfb >"$work/removed"
install test
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
[ "$log" = "apt-get install -y -qq --no-install-recommends g++ xvfb" ] || fail "it asked: $log"

case_name="no group is all"
: >"$work/log"
PATH="$work/bin:$PATH" "$tool" >"$work/out" 2>"$work/err"
log=$(grep -v '^sudo$' "$work/log" | grep -v '^apt-get update')
[ "$log" = "apt-get install -y -qq --no-install-recommends g++ xvfb lintian" ] || fail "it asked: $log"

case_name="the page tests' npm packages come from the lockfile, once, and only for the tests"
npm_ci="npm ci --no-audit --no-fund --loglevel=error in $work/tree/tests/web"
cp "$work/all" "$work/installed"
rm -f "$stamp"
install run
[ -z "$log" ] || fail "run asked: $log"
install test
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
[ "$log" = "$npm_ci" ] || fail "test asked: $log"
cmp -s "$lockfile" "$stamp" || fail "no copy of the lockfile it installed from was kept"
install all
[ -z "$log" ] || fail "a second time it asked: $log"
echo '{"lockfileVersion": 3, "changed": true}' >"$lockfile"
install all
[ "$log" = "$npm_ci" ] || fail "after the lockfile changed it asked: $log"

case_name="Debian's npm is not asked for where node brings npm"
grep -vx npm "$work/all" >"$work/installed"
cp "$lockfile" "$stamp"
install test
[ -z "$log" ] || fail "it asked: $log"

finish
