#!/bin/sh
# The manual pages against the programs they describe: every option that a
# program's --help lists is in its page, particulas's table of options
# (src/7-desktop/cli.cpp, as its --help lists it) is the page's OPTIONS
# section entry for entry, the exit statuses particulas's --help gives are
# those its page's EXIT STATUS lists (src/7-desktop/exit_status.h is the one
# list), each page names the program's version and a date, and groff
# formats each page without a warning.
#
# Usage: man_test.sh DOC_DIR PROGRAM PLOT_TOOL BATCH_TOOL   (DOC_DIR: the build's doc/)
set -u
. "$(dirname "$0")/../support/shell_test.sh"

doc=$1
program=$2
plot=$3
batch=$4

for pair in "particulas.1 $program" "particulas-plot.1 $plot" "particulas-batch.1 $batch"; do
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

# particulas's options come from one table, which its --help lists one an
# entry ("  --name VALUE  help"): the page's OPTIONS section has an entry
# (".TP", then the option in bold) for each of them and for nothing else.
table_options=$("$program" --help | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p' | sort -u | tr '\n' ' ')
page_options=$(awk '/^\.SH / { inside = ($0 == ".SH OPTIONS") }
    inside && previous == ".TP" && /^\.B[IR]? / { gsub(/\\-/, "-", $2); print $2 }
    { previous = $0 }' "$doc/particulas.1" | sort -u | tr '\n' ' ')
[ -n "$table_options" ] || fail "particulas --help lists no option"
[ "$table_options" = "$page_options" ] ||
    fail "particulas --help lists the options $table_options; particulas.1 describes $page_options"

# The statuses: "N when" or "N for" in the --help paragraph, ".TP" then
# ".B N" in the page's section.
help_statuses=$("$program" --help | sed -n '/^Exit status:/,$p' | tr '\n' ' ' | grep -oE '[ ;][0-9]+ (when|for) ' |
    grep -oE '[0-9]+' | sort -n | tr '\n' ' ')
page_statuses=$(awk '/^\.SH / { inside = ($0 == ".SH EXIT STATUS") } inside && previous == ".TP" && /^\.B [0-9]+$/ { print $2 }
    { previous = $0 }' "$doc/particulas.1" | sort -n | tr '\n' ' ')
[ -n "$help_statuses" ] || fail "particulas --help gives no exit status"
[ "$help_statuses" = "$page_statuses" ] ||
    fail "particulas --help gives the exit statuses $help_statuses, particulas.1 $page_statuses"

# The build fills in the .TH line: title, section, date, source, manual.
version=$("$program" --version)
for page in "$doc/particulas.1" "$doc/particulas-plot.1" "$doc/particulas-batch.1"; do
    heading=$(grep '^\.TH ' "$page")
    case $heading in
        *@*) fail "${page##*/} was not filled in by the build: $heading" ;;
    esac
    printf '%s\n' "$heading" | grep -qE '^\.TH [A-Z-]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "'"$version"'" ' ||
        fail "${page##*/}: '$heading' does not carry a date and '$version'"
done

if command -v groff >/dev/null 2>&1; then
    for page in "$doc/particulas.1" "$doc/particulas-plot.1" "$doc/particulas-batch.1"; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || fail "groff on ${page##*/}: $warnings"
    done
else
    echo "groff is not installed (Debian: groff-base): the pages were not formatted"
fi

finish
