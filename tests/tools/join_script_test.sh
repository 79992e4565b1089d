#!/bin/sh
# The page's script joined from its modules (src/7-web/join_script.cmake):
# modules that import each other run in order, with the names they import,
# semicolons and all; and each import or export the joiner cannot join
# faithfully stops it with a message that names the module, where a
# wrong join would leave a name undefined until the page ran into it.
#
# Usage: join_script_test.sh JOIN_SCRIPT_CMAKE
set -u
. "$(dirname "$0")/../support/shell_test.sh"

join=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch join-script
command -v node >/dev/null 2>&1 || { echo "no node to run the joined script"; exit 77; }

cat >"$work/driver.cmake" <<'DRIVER'
cmake_minimum_required(VERSION 3.20)
include(${JOIN})
join_script(${DIR} main script)
file(WRITE ${OUT} "${script}")
DRIVER

# A fresh folder of modules for $case_name, written by `module NAME TEXT`
# (\n in TEXT a new line).
modules() {
    dir=$work/$case_name
    mkdir -p "$dir"
}
module() {
    printf '%b\n' "$2" >"$dir/$1.js"
}
# Joins $dir/main.js into $dir/joined.js; cmake's messages in $dir/log.
join_modules() {
    cmake -DJOIN="$join" -DDIR="$dir" -DOUT="$dir/joined.js" -P "$work/driver.cmake" >"$dir/log" 2>&1
}

case_name="modules that import each other"
modules
module b "// b.js: two names, and semicolons inside a string.
export const B = 'b;';
export function twice(text) { return text + text; }
const hidden = 'not exported';"
module a "import { B, twice } from './b.js';
export function a() { return twice(B); }
export class Counter { constructor() { this.n = 1; } }"
module main "import { a, Counter } from './a.js';
import { B } from './b.js';
console.log(a() + ' ' + B + ' ' + new Counter().n + ' ' + typeof hidden);"
if join_modules; then
    seen=$(node "$dir/joined.js" 2>&1)
    [ "$seen" = "b;b; b; 1 undefined" ] || fail "the joined script printed \"$seen\""
    [ "$(grep -c '^modules\.b = ' "$dir/joined.js")" = 1 ] || fail "b.js, imported twice, is not joined once"
else
    fail "did not join: $(cat "$dir/log")"
fi

# Each module set that must not join: the case, the main module's text,
# a.js's, and what the message must say.
while IFS='|' read -r case_name main a expected; do
    modules
    module main "$main"
    [ -z "$a" ] || module a "$a"
    if join_modules; then
        fail "joined"
    elif ! grep -q -- "$expected" "$dir/log"; then
        fail "the message is not \"$expected\": $(cat "$dir/log")"
    fi
done <<'CASES'
a name not exported|import { b } from './a.js';|export function a() {}|main.js imports b from a.js, which does not export it
a module not there|import { a } from './nowhere.js';||no module nowhere.js
a circle|import { a } from './a.js';|import { m } from './main.js';\nexport const a = 1;|import each other in a circle, through main.js
an import renamed|import { a as b } from './a.js';|export const a = 1;|an import is joined only as
an import over two lines|import {\n  a } from './a.js';|export const a = 1;|an import is joined only as
a default export|import { a } from './a.js';|export default function a() {}|only functions, constants and classes are exported
a variable exported|import { a } from './a.js';|export let a = 1;|only functions, constants and classes are exported
CASES

finish
