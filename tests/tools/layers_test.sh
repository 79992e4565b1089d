#!/bin/sh
# The layers of src/: a folder includes only folders below it.  The number
# in a folder's name is its layer (1-num, 2-sim, ..., 7-desktop, 7-web); a
# folder inside another lies above it (2-sim/fast on 2-sim).  So an
# #include "FOLDER/FILE" in src/ must name a file that is there, in the
# including file's own folder or in one of a lower rank; one that points
# up, or sideways to a folder of the same rank (7-desktop and 7-web, which
# never include each other), fails.  The fast sweep is seen from outside
# through 2-sim/fast/fast_sweep.h alone.  And the folders' includes, taken
# as a graph, hold no cycle.
#
# The check proves itself: on copies of the tree with one include planted
# that breaks a rule (up, sideways, into the fast sweep's parts, a cycle),
# it must fail and name the line.
#
# Usage: layers_test.sh SRC_DIR
set -u
. "$(dirname "$0")/../support/shell_test.sh"

src=$(cd "$1" && pwd)

# Each include of the tree under $1 that breaks a rule, one a line
# ("FILE:LINE: ..."), then any cycle of folders; status 1 when there was
# any.
check_layers() {
    (
        cd "$1" || exit 2
        find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort >"$work/files"
        # FILE:LINE:INCLUDED for every quoted include.
        xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' <"$work/files" |
            sed 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2:\3/' >"$work/includes"
        awk -F: -v files="$work/files" -v edges="$work/edges" '
            # The rank of a folder: its layer, then its depth inside it, so
            # that 2-sim/fast (2.1) lies above 2-sim (2.0).
            function rank(folder,   top, depth) {
                top = folder; sub("/.*", "", top)
                if (top !~ /^[0-9]+-[a-z]+$/) return -1
                depth = gsub("/", "/", folder)
                return (top + 0) * 100 + depth
            }
            function folder_of(path) { if (path !~ /\//) return ""; sub("/[^/]*$", "", path); return path }
            BEGIN { while ((getline name < files) > 0) present[name] = 1 }
            {
                file = $1; line = $2; included = $3
                from = folder_of(file); to = folder_of(included)
                where = file ":" line ": #include \"" included "\""
                if (!(included in present)) { print where ": names no file under src/"; bad = 1; next }
                if (rank(from) < 0) { print file ": lies in no layer (a folder named N-name)"; bad = 1; next }
                if (rank(to) < 0) { print where ": names a file in no layer"; bad = 1; next }
                if (to != from) print from " " to > edges
                if (to == from) next
                if (rank(to) > rank(from)) { print where ": points up, from " from " to " to; bad = 1 }
                else if (rank(to) == rank(from)) { print where ": points sideways, from " from " to " to; bad = 1 }
                else if (to ~ /^2-sim\/fast/ && from !~ /^2-sim\/fast/ && included != "2-sim/fast/fast_sweep.h")
                    { print where ": reaches into the fast sweep past 2-sim/fast/fast_sweep.h"; bad = 1 }
            }
            END { exit bad }
        ' "$work/includes"
        status=$?
        touch "$work/edges"
        if ! sort -u "$work/edges" | tsort >/dev/null 2>"$work/tsort"; then
            echo "the folders include each other in a cycle:"
            sed -n 's/^tsort: //p' "$work/tsort"
            status=1
        fi
        rm -f "$work/edges"
        exit $status
    )
}

scratch layers

case_name="the tree as it is"
if ! check_layers "$src" >"$work/out"; then
    fail "$(cat "$work/out")"
fi
for folder in 1-num 2-sim 2-sim/fast 3-canvas 4-view 5-os 6-run 7-desktop 7-web; do
    [ -d "$src/$folder" ] || fail "no folder $folder"
done

# plant NAME FILE INCLUDE EXPECTED: a copy of the tree with INCLUDE added at
# the top of FILE, which the check must refuse with EXPECTED in its words.
plant() {
    case_name="planted: $1"
    rm -rf "$work/tree"
    cp -R "$src" "$work/tree"
    [ -f "$work/tree/$2" ] || { fail "no $2 to plant into"; return; }
    { echo "#include \"$3\""; cat "$src/$2"; } >"$work/tree/$2"
    if check_layers "$work/tree" >"$work/out"; then
        fail "the check passed a tree in which $2 includes $3"
    elif ! grep -qF -- "$4" "$work/out"; then
        fail "the check did not say '$4': $(cat "$work/out")"
    fi
}

plant "up" 2-sim/gas.h 6-run/keyboard.h "2-sim/gas.h:1: #include \"6-run/keyboard.h\": points up, from 2-sim to 6-run"
plant "up into a cycle" 1-num/random.h 2-sim/gas.h "the folders include each other in a cycle"
plant "sideways" 7-desktop/cli.cpp 7-web/page_api.h "points sideways, from 7-desktop to 7-web"
plant "the simulation into its fast sweep" 2-sim/step.cpp 2-sim/fast/fast_sweep.h "points up, from 2-sim to 2-sim/fast"
plant "past the fast sweep's header" 6-run/run.cpp 2-sim/fast/sweep_pass.h "reaches into the fast sweep"
plant "a file that is not there" 3-canvas/frame.h 3-canvas/missing.h "names no file under src/"

finish
