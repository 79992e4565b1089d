#!/bin/sh
# The manual pages against the programs they describe: every option that a
# program's --help lists is in its page, and groff formats each page without
# a warning.
#
# Usage: man_test.sh DOC_DIR PROGRAM PLOT_TOOL
set -u

doc=$1
program=$2
plot=$3
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for pair in "particulas.1 $program" "particulas-plot.1 $plot"; do
    page=$doc/${pair%% *}
    tool=${pair#* }
    options=$("$tool" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$tool --help lists no option"
    for option in $options; do
        # In roff every hyphen of an option is written \-.
        written=$(printf '%s' "$option" | sed 's/-/\\-/g')
        grep -qF -- "$written" "$page" || fail "${page##*/} does not describe $option"
    done
done

if command -v groff >/dev/null 2>&1; then
    for page in "$doc/particulas.1" "$doc/particulas-plot.1"; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || fail "groff on ${page##*/}: $warnings"
    done
else
    echo "groff is not installed (Debian: groff-base): the pages were not formatted"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all passed"
