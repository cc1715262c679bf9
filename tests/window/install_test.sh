# cmake --install into a staging folder (DESTDIR): the files and where they
# go, the desktop entry and the manual pages as their tools check them, the
# icons, and the installed program started as the menu starts it, which
# reads the installed font (made visible by installing a marked copy of it)
# and keeps its slots in the user's data folder, or where --dir says.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
BUILD=$(dirname "$LIFE")
for tool in cmake desktop-file-validate man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh test installs it)"
done

DEST=$WORK/dest
DESTDIR=$DEST cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
(cd "$DEST" && find . ! -type d | sed 's|^\./||' | sort) >"$WORK/files"

expected="usr/bin/life usr/share/life/fnt/rf16.fnt usr/share/applications/life.desktop
usr/share/metainfo/org.example.life.metainfo.xml usr/share/man/man6/life.6"
for size in 16 22 24 32 48 64 128 256; do
    expected="$expected usr/share/icons/hicolor/${size}x$size/apps/life.png"
done
if [ -e "$BUILD/life-slot" ]; then
    expected="$expected usr/bin/life-slot usr/share/man/man1/life-slot.1"
fi
for f in $expected; do
    grep -qx "$f" "$WORK/files" || fail "$f was not installed; installed: $(cat "$WORK/files")"
done
stray=$(grep -v -E '^usr/(bin/|share/(life|applications|metainfo|icons/hicolor|man)/)' "$WORK/files")
[ -z "$stray" ] || fail "installed outside the program's folders: $stray"
[ -x "$DEST/usr/bin/life" ] || fail "the installed life is not executable"

desktop-file-validate "$DEST/usr/share/applications/life.desktop" >"$WORK/validate" 2>&1 ||
    fail "desktop-file-validate: $(cat "$WORK/validate")"

# Each icon is a PNG of its size (width and height in the header).
for size in 16 22 24 32 48 64 128 256; do
    icon=$DEST/usr/share/icons/hicolor/${size}x$size/apps/life.png
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    [ $((16#${header:32:8})) = "$size" ] && [ $((16#${header:40:8})) = "$size" ] ||
        fail "$icon is not ${size}x$size"
done

# Each manual page renders, and without a warning from the formatter.
for page in $(grep -E '^usr/share/man/' "$WORK/files"); do
    MANWIDTH=80 man --warnings -l "$DEST/$page" >"$WORK/page" 2>"$WORK/page.err" ||
        fail "man -l $page failed: $(cat "$WORK/page.err")"
    [ ! -s "$WORK/page.err" ] || fail "man -l $page warns: $(cat "$WORK/page.err")"
    grep -q '^NAME' "$WORK/page" && grep -q '^SYNOPSIS' "$WORK/page" ||
        fail "$page has no NAME or SYNOPSIS section: $(head -n5 "$WORK/page")"
done

# The installed life, started from an empty folder, draws its labels with the
# installed font: a marked copy, every glyph a solid 8 x 16 block, so that the
# six letters of "Запуск" are 6 x 128 black pixels on its button, where the
# built-in copy would draw far fewer.
head -c 4096 /dev/zero | tr '\0' '\377' >"$DEST/usr/share/life/fnt/rf16.fnt"
# It is started as the menu starts it, with the entry's command line, from
# an empty folder standing for the home folder: its slots go to the user's
# data folder, nothing into the folder it was started from.
mkdir "$WORK/empty"
command_line=$(sed -n 's/^Exec=//p' "$DEST/usr/share/applications/life.desktop")
[ "${command_line%% *}" = life ] || fail "the menu entry starts $command_line"
start_xvfb 1280x1024x24
(cd "$WORK/empty" && PATH="$DEST/usr/bin:$PATH" exec $command_line >"$WORK/stdout" 2>"$WORK/stderr") &
LIFE_PID=$!
find_window
read_geometry
move_to 620 300
wait_until 5 eval 'screenshot marked 2>/dev/null; [ "$(count_colour marked 0 491 6 613 27)" = 768 ]' ||
    fail "the Run button's label has $(count_colour marked 0 491 6 613 27) black pixels, not the 768 of the installed marked font"
click 550 80             # "Сохранить"
rest dialog
click 150 55             # "Поле  1"
wait_until 5 test -s "$XDG_DATA_HOME/life/save0.dat" ||
    fail "Save from the menu's command line did not write \$XDG_DATA_HOME/life/save0.dat"
close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "the installed life ended with status $LIFE_STATUS"

# Started with --dir, it keeps its slots there.
(cd "$WORK/empty" && exec "$DEST/usr/bin/life" --dir "$WORK/chosen" >"$WORK/stdout" 2>"$WORK/stderr") &
LIFE_PID=$!
find_window
read_geometry
rest started
click 550 80             # "Сохранить"
rest dialog
click 150 87             # "Поле  2"
wait_until 5 test -s "$WORK/chosen/save1.dat" || fail "Save with --dir did not write $WORK/chosen/save1.dat"
close_window
wait_life_end 5
left=$(ls -A "$WORK/empty")
[ -z "$left" ] || fail "life left files in the folder it was started from: $left"
echo "ok"
