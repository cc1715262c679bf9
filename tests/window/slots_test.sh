# The slots in the real window: a painted field saved into "Поле  4", the view
# cleared, the slot loaded back: the same picture as before, and a slot file
# that holds the painted cells.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
open_window

# Screen pixel inside field cell (c, r) at 1:1 with the origin at (0, 0).
cell_x() { echo $((40 + 4 * $1 + 2)); }
paint() { click "$(cell_x "$1")" "$(cell_x "$2")"; }
slot_button() { echo 182 $((45 + 32 * $1 + 11)); }

# A glider and a line in red, two cells in green, one at the field's corner.
red_cells="11,10 12,11 10,12 11,12 12,12 50,40 51,40 52,40 53,40 0,0"
green_cells="70,70 99,99"
for c in $red_cells; do paint "${c%,*}" "${c#*,}"; done
click 550 310   # the race selector: green
for c in $green_cells; do paint "${c%,*}" "${c#*,}"; done
click 550 310   # back to red
rest painted
for c in $red_cells; do expect_pixel painted "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")" 4 "red cell $c"; done
for c in $green_cells; do expect_pixel painted "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")" 2 "green cell $c"; done

click 550 79    # Сохранить
rest save_dialog
expect_pixel save_dialog 120 141 11 "the raised button of slot 4"
expect_pixel save_dialog 300 300 15 "the white box"
click $(slot_button 3)
wait_until 5 test -s "$WORK/save3.dat" || fail "no save3.dat after saving into slot 4"
rest after_save
[ "$(stat -c %s "$WORK/save3.dat")" = 10000 ] || fail "save3.dat is not 10000 bytes long"
ls "$WORK" | grep -q '\.tmp$' && fail "a temporary file was left beside the slot"
live=$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
print(" ".join("%d,%d:%d" % (k // 100, k % 100, v) for k, v in enumerate(data) if v))
' "$WORK/save3.dat")
want=$(for c in $red_cells; do echo "$c:1"; done; for c in $green_cells; do echo "$c:2"; done)
want=$(echo "$want" | sort -t, -k1,1n -k2,2n | tr '\n' ' ' | sed 's/ $//')
[ "$live" = "$want" ] || fail "save3.dat holds cells '$live', not '$want'"
cmp -s "$WORK/painted.idx" "$WORK/after_save.idx" || fail "the view was not repainted as it was after saving"

click 550 143   # Очистить
rest cleared
[ "$(count_colour cleared 4 41 41 439 439)" = 0 ] || fail "red cells left after Clear"
[ "$(count_colour cleared 2 41 41 439 439)" = 0 ] || fail "green cells left after Clear"

click 550 111   # Загрузить
click $(slot_button 3)
rest loaded
cmp -s "$WORK/painted.idx" "$WORK/loaded.idx" ||
    fail "the loaded field does not look like the saved one (KEEP_WORK=1 keeps loaded.png, painted.png)"

close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after its window was closed"
echo "ok"
