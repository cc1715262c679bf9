# The program as a desktop user meets it: --dir keeps the slots in a folder
# of their own (made when missing); F12 writes the screen without the pointer
# as a PNG there, also during a run, and the title names it; the window's size is remembered in
# the settings file, a broken line of it is skipped with one warning, and the
# command line wins over it.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
start_xvfb 1280x1024x24
SLOTS="$WORK/my slots/new"
CONF=$XDG_CONFIG_HOME/life/life.conf

# Saved into --dir, which did not exist.
start_life --dir "$SLOTS"
find_window
read_geometry
rest started             # drawn and reading the mouse
click 550 80             # "Сохранить"
rest dialog
click 150 55             # "Поле  1"
wait_until 5 test -s "$SLOTS/save0.dat" || fail "Save did not write $SLOTS/save0.dat"
[ "$(stat -c %s "$SLOTS/save0.dat")" = 10000 ] || fail "the slot is not 10,000 bytes"
[ ! -e "$WORK/save0.dat" ] || fail "the slot was written into the current folder too"

# F12 with the pointer over the light grey margin: the file holds the screen
# as the window shows it, and where the pointer was, the grey under it.
move_to 10 200
sleep 0.3
screenshot before 2>/dev/null
xdotool key F12
wait_until 5 eval 'ls "$SLOTS"/life-*.png >/dev/null 2>&1' || fail "F12 wrote no screenshot into $SLOTS"
shot=$(ls "$SLOTS"/life-*.png)
[ "$(echo "$shot" | wc -l)" = 1 ] || fail "one F12 wrote $(echo "$shot" | wc -l) files"
name=$(basename "$shot")
[[ $name =~ ^life-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the screenshot is named $name"
wait_until 3 eval 'window_title | grep -qF "снимок экрана: $name"' ||
    fail "the title does not name the screenshot: $(window_title)"
python3 "$WINDOW_LIB_DIR/png_screen.py" compare "$shot" "$WORK/before.idx" 10 200 20 218 >"$WORK/cmp" ||
    fail "the screenshot cannot be read: $(cat "$WORK/cmp")"
grep -qx 'differ 0' "$WORK/cmp" || fail "the screenshot differs from the window: $(cat "$WORK/cmp")"
grep -qx 'inside 7' "$WORK/cmp" || fail "the pointer is in the screenshot: $(cat "$WORK/cmp")"

# During a run too, and a second one never replaces the first.
rest idle
label=$(count_colour idle 0 491 6 613 27)  # the black of "Запуск"
click 550 16             # "Запуск"
sleep 0.3
xdotool key F12
wait_until 5 eval '[ "$(ls "$SLOTS"/life-*.png | wc -l)" = 2 ]' ||
    fail "F12 during a run wrote no second screenshot: $(ls "$SLOTS")"
click 550 16             # "STOP IT !!!"
rest stopped             # the arrow off the label
screenshot_when stopped '[ "$(count_colour stopped 0 491 6 613 27)" = "$label" ]' ||
    fail "the run did not stop (the label Запуск is not back)"

# The size the user gave the window is kept when it closes.
xdotool windowsize "$WINDOW" 1000 700
wait_until 5 eval 'read_geometry; [ "$WIN_W" = 1000 ]' || fail "the window was not resized"
close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "closing the window ended life with status $LIFE_STATUS"
grep -qx 'width = 1000' "$CONF" && grep -qx 'height = 700' "$CONF" ||
    fail "the settings file does not keep 1000 x 700: $(cat "$CONF")"
left=$(ls -A "$(dirname "$CONF")")
[ "$left" = life.conf ] || fail "beside the settings file: $left"

# Read at the next start, a line it cannot understand skipped with a warning.
echo "colour = purple" >>"$CONF"
start_life
find_window
wait_until 5 eval 'read_geometry; [ "${WIN_W}x$WIN_H" = 1000x700 ]' ||
    fail "the remembered 1000 x 700 window opened at ${WIN_W}x$WIN_H"
grep -c 'непонятная строка пропущена: colour = purple' "$WORK/stderr" | grep -qx 1 ||
    fail "no single warning for the broken line: $(cat "$WORK/stderr")"
kill -TERM "$LIFE_PID"
wait_life_end 5

# The command line wins: --scale 1 opens 640 x 480, and is kept.
start_life --scale 1
find_window
wait_until 5 eval 'read_geometry; [ "${WIN_W}x$WIN_H" = 640x480 ]' ||
    fail "--scale 1 opened a ${WIN_W}x$WIN_H window"
kill -TERM "$LIFE_PID"
wait_life_end 5
grep -qx 'scale = 1' "$CONF" || fail "--scale 1 was not kept: $(cat "$CONF")"
echo "ok"
