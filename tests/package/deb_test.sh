# The Debian package as tools/package.sh builds it: lintian, appstreamcli
# and desktop-file-validate accept it, its files are those of the README's
# install table, it names the project's version and the libraries its
# programs link, it installs into and is removed from a scratch root with
# dpkg, the installed life starts under Xvfb and draws with the installed
# font, the installed life-slot names the version and draws the software
# centres' screenshot as it is committed.
# Run as: bash deb_test.sh PATH_OF_LIFE REPO_ROOT SCREEN_OF_XWD VERSION OUT
set -u
. "$(dirname "$0")/../window/lib.sh"
window_test_begin "$@"
VERSION=$4
OUT=$(realpath -m "$5")
for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh test installs it)"
done

# A few jobs: the rest of the suite runs beside it.
JOBS=4 "$REPO/tools/package.sh" "$OUT" >"$WORK/package.log" 2>&1 || fail "tools/package.sh failed: $(cat "$WORK/package.log")"
DEB=$(ls "$OUT"/life_"$VERSION"_*.deb 2>/dev/null) || fail "no life_${VERSION}_*.deb in $OUT: $(ls "$OUT")"
[ "$(dpkg-deb -f "$DEB" Package Version | tr '\n' ' ')" = "Package: life Version: $VERSION " ] ||
    fail "the package is $(dpkg-deb -f "$DEB" Package Version), not life $VERSION"

# Lintian on the package, its source and its build: no error, no warning.
lintian --fail-on error,warning "$OUT"/life_"$VERSION"_*.changes >"$WORK/lintian" 2>&1 ||
    fail "lintian: $(cat "$WORK/lintian")"
if grep -E '^[EW]: ' "$WORK/lintian"; then fail "lintian reports: $(cat "$WORK/lintian")"; fi

# The dependencies are those dpkg-shlibdeps found in the programs.
depends=$(dpkg-deb -f "$DEB" Depends)
for library in libc6 libsdl2-2.0-0 zlib1g libstdc++6; do
    [[ ", $depends" == *", $library "* ]] || fail "the package does not depend on $library: $depends"
done

# Installed into a scratch root by dpkg itself (the libraries are the
# system's, hence --force-depends), and removed again without a trace.
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
DPKG=(dpkg --root="$ROOT" --force-not-root --log=/dev/null)
"${DPKG[@]}" --force-depends -i "$DEB" >"$WORK/dpkg" 2>&1 || fail "dpkg -i failed: $(cat "$WORK/dpkg")"
(cd "$ROOT" && find . ! -type d ! -path './var/lib/dpkg/*' | sed 's|^\./||' | sort) >"$WORK/files"

# The package's files against the README's install table: each file is
# under a place the table names (below the prefix, /usr), and each place
# holds a file. A place is a path in backquotes: a file, a folder (ending
# in /) or a pattern with <size> for one folder's name.
sed -n '/^## Install/,/^## /p' "$REPO/README.md" | grep '^|' | tail -n +3 |
    sed 's/.*|\(.*\)|[[:space:]]*$/\1/' | grep -o '`[^`]*/[^`]*`' | tr -d '`' >"$WORK/places"
[ -s "$WORK/places" ] || fail "no install table in the README's Install section"
place_pattern()
{
    local p=${1//./\\.}
    p=${p//<size>/[^/]+}
    case $p in */) echo "^usr/$p" ;; *) echo "^usr/$p\$" ;; esac
}
while read -r place; do
    grep -qE "$(place_pattern "$place")" "$WORK/files" ||
        fail "the README's install table names $place, which the package has not: $(cat "$WORK/files")"
done <"$WORK/places"
while read -r file; do
    found=0
    while read -r place; do
        if grep -qE "$(place_pattern "$place")" <<<"$file"; then found=1; break; fi
    done <"$WORK/places"
    [ "$found" = 1 ] || fail "the package installs $file, which the README's install table does not name"
done <"$WORK/files"

# The entries as their tools check them; the screenshot's address is not
# fetched (no network), and the release named is the version.
METAINFO=$(ls "$ROOT"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$WORK/appstream")"
appstreamcli validate-tree --no-net "$ROOT" >"$WORK/appstream" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$WORK/appstream")"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo has no release $VERSION"
desktop-file-validate "$ROOT/usr/share/applications/life.desktop" >"$WORK/desktop" 2>&1 ||
    fail "desktop-file-validate: $(cat "$WORK/desktop")"

# Every library the programs link is found; life-slot names the version.
for program in usr/games/life usr/bin/life-slot; do
    [ -x "$ROOT/$program" ] || fail "$program is not installed as a program"
    missing=$(ldd "$ROOT/$program" | grep 'not found')
    [ -z "$missing" ] || fail "$program needs libraries that are not there: $missing"
done
slot_version=$("$ROOT/usr/bin/life-slot" --version)
[[ "$slot_version" == *" $VERSION" ]] || fail "life-slot --version says '$slot_version', not $VERSION"

# The installed life-slot draws the screenshot that the metainfo shows.
"$REPO/tools/make_screenshot.sh" "$ROOT/usr/bin/life-slot" "$WORK/screenshot.png" >"$WORK/shot.log" 2>&1 ||
    fail "tools/make_screenshot.sh failed: $(cat "$WORK/shot.log")"
cmp -s "$WORK/screenshot.png" "$REPO/desktop/screenshot-start.png" ||
    fail "desktop/screenshot-start.png is not the screen the program draws now: run tools/make_screenshot.sh"

# The installed life, started from an empty folder as the menu starts it,
# draws its labels with the installed font: a marked copy, every glyph a
# solid 8 x 16 block, so that the six letters of "Запуск" are 6 x 128 black
# pixels on its button, where the built-in copy would draw far fewer.
head -c 4096 /dev/zero | tr '\0' '\377' >"$ROOT/usr/share/life/fnt/rf16.fnt"
mkdir "$WORK/empty"
command_line=$(sed -n 's/^Exec=//p' "$ROOT/usr/share/applications/life.desktop")
start_xvfb 1280x1024x24
(cd "$WORK/empty" && PATH="$ROOT/usr/games:$ROOT/usr/bin:$PATH" exec $command_line >"$WORK/stdout" 2>"$WORK/stderr") &
LIFE_PID=$!
find_window
read_geometry
move_to 620 300
wait_until 5 eval 'screenshot marked 2>/dev/null; [ "$(count_colour marked 0 491 6 613 27)" = 768 ]' ||
    fail "the Run button's label has $(count_colour marked 0 491 6 613 27) black pixels, not the 768 of the installed marked font"
close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "the installed life ended with status $LIFE_STATUS: $(cat "$WORK/stderr")"

# Removed, the package leaves nothing behind (the marked font included: it
# is the package's file, changed).
"${DPKG[@]}" -r life >"$WORK/dpkg" 2>&1 || fail "dpkg -r failed: $(cat "$WORK/dpkg")"
left=$(cd "$ROOT" && find . ! -type d ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
echo "ok"
