#!/bin/bash
# The Debian package of a build folder: makes it with cpack, twice, and
# checks what a distribution and a school take from it:
#   - the two packages are the same bytes, every time in them is the
#     changelog's latest entry's, and, given a second build folder, the
#     package made there is the same bytes too
#   - the program is hardened as dpkg-buildflags asks (bind now, read-only
#     relocations, fortified functions, stack protector) and the packaged
#     program still writes the golden runs' bytes
#   - it depends on the C++ runtime alone; SDL 2 and Xlib, which the window
#     loads when it opens, are recommended, and without SDL the packaged
#     program says so in one line; GNU parallel and Slurm's client are
#     suggested for particulas-batch
#   - the program and its version, the plot and batch tools, the licence,
#     the changelog, the menu entry under one main category, its icons, the
#     AppStream metainfo, the manual pages, the maintainer
#   - the browser page and particulas-web, wherever Emscripten is installed
#     (as in CI), and particulas-web's answers with and without a display
#   - lintian reports nothing, information included, beyond the overrides
#     that packaging/lintian-overrides explains
#
# Usage: tests/package/run.sh [BUILD_DIR [OTHER_BUILD_DIR]]
#   BUILD_DIR        default: build, as ./test.sh leaves it
#   OTHER_BUILD_DIR  another build folder of the same tree, configured the
#                    same way (it is built here): its package must be the
#                    same bytes as BUILD_DIR's
# PARTICULAS_JOBS: the build's jobs (default: every processor).
# Needs dpkg-dev, file, lintian, desktop-file-utils, appstream, ImageMagick,
# binutils and groff, and uses hardening-check (devscripts) where it is
# installed: tools/install-deps all.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tests/support/shell_test.sh
build=$(realpath "${1:-build}")
other=${2:+$(realpath -m "$2")}
start=$SECONDS
jobs=${PARTICULAS_JOBS:-$(nproc)}

cmake --build "$build" -j "$jobs" >/dev/null || { echo "FAIL: $build does not build"; exit 1; }
out=$build/package
rm -rf "$out"
mkdir -p "$out"

# package BUILD_DIR FOLDER [EPOCH]: the package of BUILD_DIR, made in
# FOLDER, with SOURCE_DATE_EPOCH=EPOCH or, by default, none of the caller's;
# prints its path.
package() {
    (cd "$1" && env -u SOURCE_DATE_EPOCH ${3:+SOURCE_DATE_EPOCH=$3} cpack -G DEB -B "$2" >"$2.log" 2>&1) ||
        { cat "$2.log" >&2; return 1; }
    ls "$2"/particulas_*.deb
}

# differences A B: the members of two .deb files that differ, and in a tar
# member the first entries whose listing (time, size, mode) differs.
differences() {
    local a=$out/differences/a b=$out/differences/b member
    rm -rf "$out/differences"
    mkdir -p "$a" "$b"
    (cd "$a" && ar x "$1") && (cd "$b" && ar x "$2") || return
    diff <(TZ=UTC ar tv "$1") <(TZ=UTC ar tv "$2") | grep '^[<>]' | sed 's/^/  ar: /'
    for member in "$a"/*; do
        member=${member##*/}
        cmp -s "$a/$member" "$b/$member" && continue
        echo "  $member differs"
        case $member in
            *.tar*) diff <(tar -tv --full-time -f "$a/$member") <(tar -tv --full-time -f "$b/$member") |
                        grep '^[<>]' | head -n 10 | sed 's/^/    /' ;;
        esac
    done
}

# Two packages of one build, a package of another, and every time in them.
check_reproducible() {
    local second elsewhere given
    second=$(package "$build" "$out/second") || { fail "the second cpack failed"; return; }
    cmp -s "$deb" "$second" || { fail "two packages of one build differ:"; differences "$deb" "$second"; }
    if [ -n "$other" ]; then
        if ! cmake --build "$other" -j "$jobs" >/dev/null; then
            fail "$other does not build"
        elif ! elsewhere=$(package "$other" "$out/other"); then
            fail "cpack failed in $other"
        elif ! cmp -s "$deb" "$elsewhere"; then
            fail "the packages of $build and $other differ:"
            differences "$deb" "$elsewhere"
        fi
    fi
    check_times "$deb" "$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)" "the changelog's time"
    # A builder's own SOURCE_DATE_EPOCH, as dpkg-buildpackage gives one, wins.
    given=$(package "$build" "$out/given" 86400) && check_times "$given" 86400 "SOURCE_DATE_EPOCH"
}

# check_times DEB EPOCH WHAT: every time in DEB is EPOCH: the ar members',
# then every file's and folder's.
check_times() {
    local ar_when when late
    ar_when=$(TZ=UTC LC_ALL=C date -d "@$2" '+%b %e %H:%M %Y')
    late=$(TZ=UTC LC_ALL=C ar tv "$1" | grep -vF " $ar_when ")
    [ -z "$late" ] || fail "members of the package not dated $ar_when, $3: $late"
    when=$(TZ=UTC date -d "@$2" '+%Y-%m-%d %H:%M:%S')
    late=$(dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | grep -vF " $when ")
    [ -z "$late" ] || fail "files in the package not dated $when, $3: $(head -n 3 <<<"$late")"
}

# The program as dpkg-buildflags hardens it: bound at start, relocations
# read-only, fortified calls, the stack protector; and still the golden
# runs' bytes, stripped and hardened as it is packaged.
check_hardening() {
    local dynamic report unchecked case_dir name
    dynamic=$(readelf -d "$program")
    grep -qE '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags:.* NOW' <<<"$dynamic" || fail "the program is not bound now (-z now)"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations (-z relro)"
    grep -qE '\(FLAGS_1\) +Flags:.* PIE' <<<"$dynamic" || fail "the program is not position-independent"
    nm -D "$program" | grep -qE ' U __[a-z]+_chk@' || fail "the program calls no fortified function (_FORTIFY_SOURCE)"
    nm -D "$program" | grep -q ' U __stack_chk_fail@' || fail "the program has no stack protector"
    if command -v hardening-check >/dev/null 2>&1; then
        # Control-flow protection only where dpkg-buildflags gives it (not
        # on Debian 12).
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | grep -q -- -fcf-protection ||
            unchecked=--nocfprotection
        report=$(hardening-check ${unchecked-} "$program") || fail "hardening-check: $report"
    else
        echo "hardening-check is not installed (Debian package devscripts): readelf and nm only"
    fi
    for case_dir in tests/golden/*/; do
        name=$(basename "$case_dir")
        bash tests/golden/check "$case_dir" "$out/golden/$name" "$program" >"$out/golden-$name.log" 2>&1 ||
            { fail "the packaged program differs from the golden run $name:"; cat "$out/golden-$name.log"; }
    done
}

# Depends: the C++ runtime, as dpkg-shlibdeps finds it, and nothing else.
# Recommends: SDL 2 and Xlib, which the window loads when it opens (by the
# sonames below), and gnuplot for particulas-plot.  The package of each
# library the window loads, where it is installed here, is the one
# recommended; Suggests: GNU parallel and Slurm's client for
# particulas-batch.  The packaged program, without SDL, refuses a window in
# one line and runs headless (tests/program/no_sdl_test.sh).
check_dependencies() {
    local depends recommends entry library package soname owner
    depends=$(listed Depends)
    recommends=$(listed Recommends)
    echo "depends: $(field Depends)"
    echo "recommends: $(field Recommends)"
    while read -r entry; do
        case ${entry%% *} in
            libc6 | libgcc-s1 | libstdc++6) ;;
            *) fail "Depends names $entry: a headless install takes the C++ runtime alone" ;;
        esac
    done <<<"$depends"
    for library in 'libsdl2-2.0-0 (>= 2.0.12)' libx11-6 'gnuplot-nox | gnuplot'; do
        grep -qxF "$library" <<<"$recommends" || fail "Recommends does not name $library"
    done
    for package in parallel slurm-client; do
        grep -qxF "$package" <<<"$(listed Suggests)" || fail "Suggests does not name $package"
    done
    for soname in libSDL2-2.0.so.0 libX11.so.6; do
        owner=$(dpkg-query -S "*/$soname" 2>/dev/null | sed -n '1s/[:,].*//p')
        [ -z "$owner" ] || grep -qE "^$owner( |$)" <<<"$recommends" ||
            fail "$soname is in the package $owner, which is not recommended"
    done
    bash tests/program/no_sdl_test.sh "$program" >"$out/no_sdl.log" 2>&1
    case $? in
        0) ;;
        77) echo "without SDL: $(grep SKIP "$out/no_sdl.log")" ;;
        *) fail "the packaged program without SDL:"; cat "$out/no_sdl.log" ;;
    esac
}

# The licence, in Debian's machine-readable form, and the changelog, whose
# latest entry is this version.
check_documents() {
    local copyright=$doc/copyright
    if [ -f "$copyright" ]; then
        head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
            fail "copyright is not in the machine-readable format"
        grep -qE '^Copyright: [0-9-]+ The particulas authors$' "$copyright" || fail "copyright names no holder"
        grep -qx 'License: Expat' "$copyright" || fail "copyright names no licence"
        grep -q '^ Permission is hereby granted, free of charge' "$copyright" || fail "copyright lacks the licence's text"
    else
        fail "no usr/share/doc/particulas/copyright"
    fi
    if [ -f "$doc/changelog.gz" ]; then
        gzip -dc "$doc/changelog.gz" >"$out/changelog"
        [ "$(dpkg-parsechangelog -l "$out/changelog" -S Version)" = "$version" ] ||
            fail "changelog.gz's latest entry is not version $version"
    else
        fail "no usr/share/doc/particulas/changelog.gz"
    fi
}

# The menu entry starts the window from one main category, Education (a
# second would show it twice), with Physics beside it; desktop-file-validate
# says nothing, not even a hint.
check_menu_entry() {
    local desktop=$tree/usr/share/applications/particulas.desktop categories main complaints
    [ -f "$desktop" ] || { fail "no usr/share/applications/particulas.desktop"; return; }
    complaints=$(desktop-file-validate "$desktop")
    [ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
    grep -qx 'Exec=particulas --from-menu' "$desktop" || fail "the menu entry does not start the window"
    grep -qx 'Icon=particulas' "$desktop" || fail "the menu entry names no icon"
    categories=$(sed -n 's/^Categories=//p' "$desktop" | tr ';' '\n')
    main=$(grep -xE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' <<<"$categories")
    [ "$main" = Education ] || fail "the menu entry's main categories are '$(tr '\n' ' ' <<<"$main")', not Education alone"
    grep -qx Physics <<<"$categories" || fail "the menu entry is not under Physics"
}

# The icons: PNG pictures, each of the size its folder says; one at least at
# 48 x 48, the size menus ask for first.
check_icons() {
    local icon size
    [ -f "$tree/usr/share/icons/hicolor/48x48/apps/particulas.png" ] || fail "no 48x48 icon"
    for icon in "$tree"/usr/share/icons/hicolor/*/apps/particulas.png; do
        [ -f "$icon" ] || continue
        size=${icon%/apps/*}
        size=${size##*/}
        [ "$(identify -format '%m %wx%h' "$icon")" = "PNG $size" ] || fail "$icon is not a $size PNG"
    done
}

# The AppStream metainfo: valid with its menu entry and icons (no network),
# tied to the menu entry, and naming this release.
check_metainfo() {
    local metainfo report
    metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml 2>/dev/null)
    [ -n "$metainfo" ] || { fail "no usr/share/metainfo/*.metainfo.xml"; return; }
    [ "$(basename "$metainfo")" = "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo").metainfo.xml" ] ||
        fail "$(basename "$metainfo") is not named by its id"
    report=$(appstreamcli validate-tree --no-net --pedantic "$tree" 2>&1) || fail "appstreamcli validate-tree: $report"
    grep -qF '<launchable type="desktop-id">particulas.desktop</launchable>' "$metainfo" ||
        fail "the metainfo does not launch particulas.desktop"
    grep -qF "<release version=\"$version\" " "$metainfo" || fail "the metainfo names no release $version"
}

# The manual pages carry the version; every option a command's --help names
# is in its page, and groff formats the page without a warning.
check_manual_pages() {
    local command page options option warnings
    for command in particulas particulas-plot particulas-batch particulas-web; do
        page=$tree/usr/share/man/man1/$command.1.gz
        [ -x "$tree/usr/bin/$command" ] || continue
        [ -f "$page" ] || { fail "no manual page for $command"; continue; }
        gzip -dc "$page" >"$out/$command.1"
        grep -q "^\.TH .* \"particulas $version\" " "$out/$command.1" ||
            fail "the manual page of $command does not name version $version"
        options=$("$tree/usr/bin/$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
        for option in $options; do
            grep -qF -- "${option//-/\\-}" "$out/$command.1" ||
                fail "the manual page of $command does not describe $option"
        done
        warnings=$(groff -man -ww -z "$out/$command.1" 2>&1)
        [ -z "$warnings" ] || fail "groff on $command.1: $warnings"
    done
}

# A maintainer who can be written to.
check_maintainer() {
    local maintainer
    maintainer=$(field Maintainer)
    echo "maintainer: $maintainer"
    grep -qE '^[^<>]+ <[^<>@ ]+@[^<> ]+\.[^<> ]+>$' <<<"$maintainer" ||
        fail "Maintainer '$maintainer' is not 'Name <address>'"
    grep -qE '[.@](example|invalid|test|localhost)>$' <<<"$maintainer" &&
        fail "Maintainer '$maintainer' has an address that reaches nobody"
}

# web_case NAME STATUS OUT DISPLAY [ARG...]: particulas-web run with
# DISPLAY (empty: none) and the stand-in xdg-open first on PATH ends with
# STATUS and prints OUT, and the stand-in was asked for the page, or not
# (IN_BROWSER=1 or 0).
web_case() {
    local case_name=$1 status=$2 want=$3 display=$4 got
    shift 4
    rm -f "$out/opened"
    got=$(env -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$out/bin:$PATH" \
        "$tree/usr/bin/particulas-web" "$@" 2>"$out/web.err")
    [ $? = "$status" ] || fail "status is not $status: $(cat "$out/web.err")"
    [ "$got" = "$want" ] || fail "it printed '$got', not '$want'"
    if [ "$IN_BROWSER" = 1 ]; then
        [ "$(cat "$out/opened" 2>/dev/null)" = "$page" ] || fail "xdg-open was not asked for $page"
    else
        [ ! -e "$out/opened" ] || fail "xdg-open was asked for $(cat "$out/opened")"
    fi
}

# The browser page: wherever Emscripten is installed (as in CI) and the
# build was not told to leave it out, the package carries it, as the build
# made it, and particulas-web, which opens it or names it.
check_web_page() {
    local installed=$tree/usr/share/particulas/web/index.html artefact=$build/particulas-web-$version.html
    page=$installed
    if ! command -v emcmake >/dev/null 2>&1 || grep -qx 'PARTICULAS_WEB_PAGE:BOOL=OFF' "$build/CMakeCache.txt"; then
        echo "no browser page: Emscripten is not installed, or the build leaves the page out"
        if [ -e "$installed" ] || [ -e "$tree/usr/bin/particulas-web" ]; then
            fail "a build without the page packages part of it"
        fi
        return
    fi
    [ -f "$installed" ] || { fail "the package carries no usr/share/particulas/web/index.html"; return; }
    cmp -s "$installed" "$artefact" || fail "the page installed is not the build's $(basename "$artefact")"
    grep -q '^<!DOCTYPE html>' "$installed" || fail "the page is not an HTML file"
    grep -qF "particulas $version" "$installed" || fail "the page does not name version $version"
    [ -x "$tree/usr/bin/particulas-web" ] || { fail "no usr/bin/particulas-web"; return; }
    [ "$("$tree/usr/bin/particulas-web" --version)" = "particulas-web $version" ] ||
        fail "particulas-web --version is not 'particulas-web $version'"
    mkdir -p "$out/bin"
    # shellcheck disable=SC2016 # the stand-in's own $1
    printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/opened"\nexit "${XDG_OPEN_STATUS:-0}"\n' "$out" >"$out/bin/xdg-open"
    chmod +x "$out/bin/xdg-open"
    IN_BROWSER=0 web_case "--path" 0 "$page" :0 --path
    IN_BROWSER=0 web_case "no display" 0 "$page" ""
    IN_BROWSER=1 web_case "a display" 0 "Opened $page" :0
    XDG_OPEN_STATUS=3 IN_BROWSER=1 web_case "no browser starts" 1 "$page" :0
    IN_BROWSER=0 web_case "a wrong argument" 2 "" :0 --open
}

deb=$(package "$build" "$out/first") || { echo "FAIL: cpack failed"; exit 1; }
echo "package: $deb"
tree=$out/tree
dpkg-deb -x "$deb" "$tree"
field() { dpkg-deb -f "$deb" "$1"; }
# listed FIELD: the entries of a list FIELD, one a line, as written.
listed() { field "$1" | tr ',' '\n' | sed 's/^ *//'; }
version=$(field Version)
doc=$tree/usr/share/doc/particulas
program=$tree/usr/bin/particulas

# The program in the package says the package's version.
[ "$("$program" --version)" = "particulas $version" ] ||
    fail "usr/bin/particulas --version is not 'particulas $version'"
[ -x "$tree/usr/bin/particulas-plot" ] || fail "no usr/bin/particulas-plot"
[ -x "$tree/usr/bin/particulas-batch" ] || fail "no usr/bin/particulas-batch"

check_reproducible
check_hardening
check_dependencies
check_documents
check_menu_entry
check_icons
check_metainfo
check_manual_pages
check_maintainer
check_web_page

# lintian: nothing, information included, beyond the explained overrides;
# a hardening tag is named as such.
lintian --display-info --fail-on error,warning,info "$deb" >"$out/lintian" 2>&1
status=$?
grep -v '^running with root privileges' "$out/lintian"
hardening=$(grep -oE '^[EWI]: particulas: hardening-[a-z-]+' "$out/lintian" | sort -u)
[ -z "$hardening" ] || fail "lintian finds the program not hardened: $(tr '\n' ' ' <<<"$hardening")"
[ "$status" = 0 ] || fail "lintian reports something (status $status)"

echo "package checked in $((SECONDS - start)) s"
finish
