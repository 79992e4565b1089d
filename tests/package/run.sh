#!/bin/bash
# The Debian package of a build folder: makes it with cpack, checks what a
# school installs from it (the program and its version, the licence, the
# changelog, the menu entry and its icons, the manual pages, the maintainer)
# and runs lintian on it, failing on any error lintian reports.
#
# Usage: tests/package/run.sh [BUILD_DIR]   (default: build, as ./test.sh leaves it)
# Needs dpkg-dev, file, lintian, desktop-file-utils and ImageMagick
# (tools/install-deps all).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
start=$SECONDS

cmake --build "$build" -j "$(nproc)"
out=$build/package
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/particulas_*.deb)
echo "package: $deb"

tree=$out/tree
dpkg-deb -x "$deb" "$tree"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
doc=$tree/usr/share/doc/particulas

# The program in the package says the package's version.
[ "$("$tree/usr/bin/particulas" --version)" = "particulas $version" ] ||
    fail "usr/bin/particulas --version is not 'particulas $version'"
[ -x "$tree/usr/bin/particulas-plot" ] || fail "no usr/bin/particulas-plot"
[ -x "$tree/usr/bin/particulas-batch" ] || fail "no usr/bin/particulas-batch"

# The window's libraries, which the program loads only when a window opens
# and so does not link, are dependencies all the same.
depends=$(field Depends)
echo "depends: $depends"
for library in 'libsdl2-2.0-0 (>= 2.0.12)' libx11-6; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -qxF "$library" ||
        fail "Depends does not name $library"
done

# The licence, in Debian's machine-readable form.
copyright=$doc/copyright
if [ -f "$copyright" ]; then
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright is not in the machine-readable format"
    grep -qE '^Copyright: [0-9-]+ The particulas authors$' "$copyright" || fail "copyright names no holder"
    grep -qx 'License: Expat' "$copyright" || fail "copyright names no licence"
    grep -q '^ Permission is hereby granted, free of charge' "$copyright" || fail "copyright lacks the licence's text"
else
    fail "no usr/share/doc/particulas/copyright"
fi

# The changelog, whose latest entry is this version.
if [ -f "$doc/changelog.gz" ]; then
    gzip -dc "$doc/changelog.gz" >"$out/changelog"
    [ "$(dpkg-parsechangelog -l "$out/changelog" -S Version)" = "$version" ] ||
        fail "changelog.gz's latest entry is not version $version"
else
    fail "no usr/share/doc/particulas/changelog.gz"
fi

# The menu entry starts the window, under Education and Science.
desktop=$tree/usr/share/applications/particulas.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" | grep -v ': hint: ' && fail "desktop-file-validate complains"
    grep -qx 'Exec=particulas' "$desktop" || fail "the menu entry does not start the window"
    grep -qx 'Icon=particulas' "$desktop" || fail "the menu entry names no icon"
    for category in Education Science; do
        grep -qE "^Categories=(.*;)?$category;" "$desktop" || fail "the menu entry is not under $category"
    done
else
    fail "no usr/share/applications/particulas.desktop"
fi

# The icons: PNG pictures, each of the size its folder says; one at least
# at 48 x 48, the size menus ask for first.
[ -f "$tree/usr/share/icons/hicolor/48x48/apps/particulas.png" ] || fail "no 48x48 icon"
for icon in "$tree"/usr/share/icons/hicolor/*/apps/particulas.png; do
    [ -f "$icon" ] || continue
    size=${icon%/apps/*}
    size=${size##*/}
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG $size" ] || fail "$icon is not a $size PNG"
done

# The manual pages carry the version.
for page in particulas particulas-plot particulas-batch; do
    gzip -dc "$tree/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"particulas $version\" " ||
        fail "the manual page of $page does not name version $version"
done

# A maintainer who can be written to.
maintainer=$(field Maintainer)
echo "maintainer: $maintainer"
printf '%s\n' "$maintainer" | grep -qE '^[^<>]+ <[^<>@ ]+@[^<> ]+\.[^<> ]+>$' ||
    fail "Maintainer '$maintainer' is not 'Name <address>'"
printf '%s\n' "$maintainer" | grep -qE '[.@](example|invalid|test|localhost)>$' &&
    fail "Maintainer '$maintainer' has an address that reaches nobody"

# lintian: errors fail, warnings are shown.
lintian --fail-on error "$deb" || fail "lintian reports an error"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "package checked in $((SECONDS - start)) s"
