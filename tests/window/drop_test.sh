# Files dropped onto the real window, as a file manager drops them (the X
# drag-and-drop protocol, through tests/window/xdnd_drop.cpp): a pattern
# replaces the field, centred; a malformed one (with a space in its name)
# leaves the field and says why in the title and on standard error; a file
# dropped during a run is refused.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
command -v g++ >/dev/null || fail "g++ is not installed"
g++ -std=c++20 -O1 -o "$WORK/xdnd_drop" "$REPO/tests/window/xdnd_drop.cpp" -lX11 ||
    fail "could not build the drop source"
printf '#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' >"$WORK/glider.rle"
printf 'x = 3, y = 3\nbo$2bo$3z!\n' >"$WORK/bad pattern.rle"
open_window

# The window's point over screen pixel (300, 300) of the view.
drop_point() { echo $((PIC_X + 601 * PIC_W / 1280)) $((PIC_Y + 601 * PIC_H / 960)); }

# Drops the file there.
drop_file()
{
    local answer
    answer=$("$WORK/xdnd_drop" "$WINDOW" $(drop_point) "$1") ||
        fail "the drop of $1 did not go through"
    [ "$answer" = accepted ] || fail "the window refused to take $1 ($answer)"
}
title_has() { window_title | grep -qF "$1"; }
cell_x() { echo $((40 + 4 * $1 + 2)); }
glider="49,48 50,49 48,50 49,50 50,50"
expect_glider()
{
    local c
    for c in $glider; do expect_pixel "$1" "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")" 4 "glider cell $c"; done
    [ "$(count_colour "$1" 4 40 40 440 440)" = 45 ] || fail "$1: the view holds more than the glider"
}

drop_file "$WORK/glider.rle"
wait_until 5 title_has "«glider.rle» загружен" || fail "the title does not say the glider was loaded: $(window_title)"
rest loaded
expect_glider loaded

drop_file "$WORK/bad pattern.rle"
why="«bad pattern.rle» не загружен: ошибка в строке 2, столбце 9"
wait_until 5 title_has "$why" || fail "the title does not say why: $(window_title)"
grep -qF "life: «$WORK/bad pattern.rle» не загружен: ошибка в строке 2, столбце 9: ожидалась клетка" "$WORK/stderr" ||
    fail "standard error does not say why"
rest refused
expect_glider refused

# A drag source that quits before the window can answer: the answer finds no
# window, and the program goes on as before.
"$WORK/xdnd_drop" --vanish "$WINDOW" $(drop_point) "$WORK/glider.rle" ||
    fail "the vanishing drag did not start"
sleep 0.3
life_has_ended && fail "life ended when a drag source went away: $(tail -n 3 "$WORK/stderr")"
rest vanished
expect_glider vanished

click 550 15    # Запуск
wait_until 5 eval 'window_title | grep -q "шаг [1-9]"' || fail "the run did not start: $(window_title)"
drop_file "$WORK/glider.rle"
wait_until 5 title_has "«glider.rle» не загружен: файл принимается, только когда не идёт запуск" ||
    fail "a drop during the run was not refused: $(window_title)"
click 550 15    # STOP IT !!!
grep -qF "life: «$WORK/glider.rle» не загружен: файл принимается, только когда не идёт запуск и не открыт диалог" \
    "$WORK/stderr" || fail "standard error does not tell the refusal"
rest stopped
[ "$(count_colour stopped 4 40 40 440 440)" = 45 ] || fail "the glider was not left to run"
close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status $LIFE_STATUS"
echo "ok"
