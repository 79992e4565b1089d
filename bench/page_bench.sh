#!/bin/sh
# What a sweep costs in the browser (headless Chromium): the page's module
# alone, and the page flat out (?pace=max), after checking that the page
# writes the desktop program's bytes.  The site is the one ctest's
# web.site_build makes in BUILD_DIR/tests/web/site (`ctest -R web.site_build`);
# under node, bench/portable_bench.sh times particulas-cli.js.
#   bench/page_bench.sh [BUILD_DIR] [SWEEPS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
sweeps=${2:-60000}
site=$build/tests/web/site
[ -f "$site/index.html" ] || {
    echo "bench/page_bench.sh: no site in $site: ctest --test-dir $build -R web.site_build makes it" >&2
    exit 1
}
exec node "$here/page_bench.mjs" "$site" "$build/bin/particulas" "$sweeps"
