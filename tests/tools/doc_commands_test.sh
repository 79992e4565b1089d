#!/bin/sh
# Every command of the docs' `sh` blocks, run as a reader types them: in
# order, each doc from an empty folder of its own that is also $HOME, in
# one shell (so that a `cd` carries on to the next command), with
# `particulas`, `particulas-plot` and the source's `particulas-batch` on the
# PATH as an install puts them and no display.  A command that fails is named with its doc and line, and
# the rest of that doc is not run, since later commands use earlier ones'
# files.
#
# What is run:
#   - a fenced block that opens with ```sh: each command in it, a command
#     being as many lines as make a complete one for sh -n (a loop, a line
#     ending in a backslash), blank lines and # comments left out;
#   - nothing else: indented blocks and other fences are for reading only
#     (the README's build and install steps, sample output).
# A window cannot open here, so a block whose `particulas` commands open one
# says what stands for the window just before it, where a reader of the
# rendered page does not see it:
#     <!-- doc test: add --headless --sweeps 2000 --key 1000:H -->
# and those arguments are added at the end of each command of that block
# that starts with the word `particulas` (none of which may then carry a
# # comment, which would swallow them).  Nothing else is rewritten.
#
# Before the docs, the runner is held to a small fixture doc: a failing
# command is named with its line, the marked arguments reach the program,
# and an unmarked window command fails for want of a display.
#
# Usage: doc_commands_test.sh SOURCE_DIR PROGRAM PLOT_TOOL DOC...
#        (each DOC relative to SOURCE_DIR, as the messages name it)
set -u
. "$(dirname "$0")/../support/shell_test.sh"

source_dir=$(realpath "$1")
program=$(realpath "$2")
plot=$(realpath "$3")
shift 3

if ! command -v gnuplot >/dev/null 2>&1; then
    echo "gnuplot is not installed (Debian: gnuplot-nox): particulas-plot cannot run, the doc commands were not run"
    exit 77
fi

scratch doc-commands
mkdir "$work/bin"
ln -s "$program" "$work/bin/particulas"
ln -s "$plot" "$work/bin/particulas-plot"
# The batch tool runs the particulas beside it, the one linked here.
ln -s "$source_dir/tools/particulas-batch" "$work/bin/particulas-batch"
PATH="$work/bin:$PATH"
export PATH
unset DISPLAY WAYLAND_DISPLAY

# run_doc FILE NAME FOLDER: runs FILE's commands in the empty folder
# FOLDER, saying each; prints "NAME:LINE: COMMAND: why" for the first that
# fails, or for a mark that is not where it belongs, and ends with status 1
# then.  A subshell, so that the commands' cd and variables stay in it;
# the names of its own variables start with _dt_, so that the commands it
# evaluates do not overwrite them.
run_doc() (
    _dt_name=$2
    _dt_home=$3
    mkdir -p "$_dt_home"
    HOME=$_dt_home
    export HOME
    cd "$_dt_home" || exit 1
    _dt_state=text _dt_add="" _dt_mark_line="" _dt_cmd="" _dt_first=0 _dt_n=0 _dt_ran=0
    while IFS= read -r _dt_line || [ -n "$_dt_line" ]; do
        _dt_n=$((_dt_n + 1))
        case $_dt_state in
        text)
            case $_dt_line in
            '<!-- doc test: add '*' -->')
                _dt_add=${_dt_line#'<!-- doc test: add '}
                _dt_add=${_dt_add%' -->'}
                _dt_mark_line=$_dt_n
                ;;
            '<!--'*'doc test'*)
                echo "$_dt_name:$_dt_n: a doc test mark is written <!-- doc test: add ARGUMENTS -->"
                exit 1
                ;;
            '```sh')
                _dt_state=sh _dt_block_add=$_dt_add _dt_added=0 _dt_add="" _dt_mark_line=""
                ;;
            '```'*)
                _dt_state=other
                ;;
            '') ;;
            *)
                if [ -n "$_dt_mark_line" ]; then
                    echo "$_dt_name:$_dt_mark_line: the doc test mark is not followed by a \`\`\`sh block"
                    exit 1
                fi
                ;;
            esac
            ;;
        other)
            [ "$_dt_line" != '```' ] || _dt_state=text
            ;;
        sh)
            if [ "$_dt_line" = '```' ]; then
                if [ -n "$_dt_cmd" ]; then
                    echo "$_dt_name:$_dt_first: the command is not complete at the end of its block"
                    exit 1
                fi
                if [ -n "$_dt_block_add" ] && [ "$_dt_added" = 0 ]; then
                    echo "$_dt_name:$_dt_n: the block's mark adds to no particulas command"
                    exit 1
                fi
                _dt_state=text
                continue
            fi
            if [ -z "$_dt_cmd" ]; then
                case ${_dt_line#"${_dt_line%%[! ]*}"} in
                '' | '#'*) continue ;;
                esac
                _dt_first=$_dt_n
                _dt_cmd=$_dt_line
            else
                _dt_cmd="$_dt_cmd
$_dt_line"
            fi
            case $_dt_line in *\\) continue ;; esac
            sh -n -c "$_dt_cmd" 2>/dev/null || continue
            _dt_shown=$(printf '%s\n' "$_dt_cmd" | head -n 1)
            if [ -n "$_dt_block_add" ]; then
                case $_dt_cmd in
                'particulas '* | particulas)
                    case $_dt_cmd in
                    *'#'*)
                        echo "$_dt_name:$_dt_first: $_dt_shown: a command of a marked block can carry no # comment"
                        exit 1
                        ;;
                    esac
                    _dt_cmd="$_dt_cmd $_dt_block_add"
                    _dt_added=1
                    _dt_shown="$_dt_shown (with $_dt_block_add)"
                    ;;
                esac
            fi
            echo "$_dt_name:$_dt_first: $_dt_shown"
            eval "$_dt_cmd" </dev/null >"$work/output" 2>&1
            _dt_status=$?
            _dt_ran=$((_dt_ran + 1))
            if [ "$_dt_status" != 0 ]; then
                echo "$_dt_name:$_dt_first: $_dt_shown: status $_dt_status"
                sed 's/^/    /' "$work/output" | head -n 20
                exit 1
            fi
            _dt_cmd=""
            ;;
        esac
    done <"$1"
    if [ "$_dt_state" = sh ]; then
        echo "$_dt_name:$_dt_n: a \`\`\`sh block is not closed"
        exit 1
    fi
    if [ "$_dt_ran" = 0 ]; then
        echo "$_dt_name: no \`\`\`sh block holds a command"
        exit 1
    fi
    exit 0
)

# The runner on a fixture: the marked window command of the first block
# runs headless in the folder its block's cd chose and measures once, and
# `false`, on line 9, is named; then line 9 becomes a window command
# without a mark, which must fail.
case_name="fixture"
cat >"$work/fixture.md" <<'EOF'
Some text.

<!-- doc test: add --headless --sweeps 200 -->
```sh
mkdir run && cd run
particulas --seed 1
```
```sh
false
```
EOF
report=$(run_doc "$work/fixture.md" fixture "$work/fixture")
[ $? = 1 ] || fail "a failing command passed: $report"
printf '%s\n' "$report" | grep -qxF 'fixture:9: false: status 1' ||
    fail "the failing command is not named with its line: $report"
printf '%s\n' "$report" | grep -qF 'fixture:6: particulas --seed 1 (with --headless --sweeps 200)' ||
    fail "the marked arguments were not said: $report"
[ "$(wc -l <"$work/fixture/run/pvt.dat")" = 1 ] ||
    fail "the marked window command did not run as --headless --sweeps 200 in the folder cd chose"
sed -i 's/^false$/particulas --seed 1 --sweeps 1/' "$work/fixture.md"
rm -rf "$work/fixture"
report=$(run_doc "$work/fixture.md" fixture "$work/fixture")
[ $? = 1 ] || fail "a window opened, or its failure passed: $report"
printf '%s\n' "$report" | grep -qxF 'fixture:9: particulas --seed 1 --sweeps 1: status 255' ||
    fail "an unmarked window command did not fail for want of a display: $report"

case_name=""
for doc in "$@"; do
    report=$(run_doc "$source_dir/$doc" "$doc" "$work/run-$(printf '%s' "$doc" | tr '/' '-')")
    status=$?
    printf '%s\n' "$report"
    [ "$status" = 0 ] || fail "$(printf '%s\n' "$report" | grep -v '^    ' | tail -n 1)"
done

finish
