# shellcheck shell=sh
# What the shell tests share, sourced first thing:
#     . "$(dirname "$0")/../support/shell_test.sh"
# POSIX sh, as some of them are.
#
# fail MESSAGE says a failure, after the test's $case_name where it sets
# one, with the lines of each file that $shown_streams names (a test of a
# tool sets it to the files that hold the tool's stdout and stderr), and
# counts it (a test may define its own fail, which adds to `failures` as
# this one does); finish ends the test with
# status 1 when anything failed, else 0; scratch NAME makes the test's
# scratch folder, $work, removed when the test ends.  A test that has more
# to clean up sets its own EXIT trap, which must remove $work too.

failures=0
shown_streams=""

fail() {
    echo "FAIL: ${case_name:+$case_name: }$*"
    for stream in $shown_streams; do
        [ -s "$stream" ] && sed "s/^/  ${stream##*/}: /" "$stream"
    done
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failed"
        exit 1
    fi
    echo "all passed"
    exit 0
}

scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/particulas-$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}
