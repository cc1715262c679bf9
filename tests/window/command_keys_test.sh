# The panel's commands from the keyboard in the real window: M and Escape
# (the zoom dialog cancelled), M, 5, the arrows and Enter (5:1 from the cell
# the frame was moved to), Ctrl+S and a digit (the slot file written), C
# (cleared), Ctrl+O and a digit (loaded back), X (the other race), T and 2
# (the marks), H and Escape (the help closed), and Ctrl+Q, which ends the
# program as "Выход" does.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"

open_window
key() { xdotool key --window "$WINDOW" "$@"; }
title_starts() { case $(window_title) in "$1"*) return 0 ;; *) return 1 ;; esac; }
cell_x() { echo $((40 + 4 * $1 + 2)); }

# A glider.
for c in "11,10" "12,11" "10,12" "11,12" "12,12"; do click "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")"; done
wait_until 5 title_starts "Жизнь — шаг 0 — клеток 5 " || fail "after painting the title is '$(window_title)'"
move_to 620 300

# M opens the zoom dialog, Escape cancels it: the view again.
key m
screenshot_when zoom '[ "$(pixel zoom 300 300)" = 15 ] && [ "$(pixel zoom 120 45)" = 11 ]' ||
    fail "M showed no zoom dialog"
key Escape
screenshot_when back '[ "$(pixel back 436 200)" = 0 ]' || fail "Escape did not close the zoom dialog"
expect_pixel back $(cell_x 11) $(cell_x 10) 4 "the glider after the cancelled zoom"

# 5:1 from cell (8, 9): the first arrow shows the frame at (0, 0).
key m
screenshot_when zoom2 '[ "$(pixel zoom2 120 45)" = 11 ]' || fail "M again showed no zoom dialog"
key 5
screenshot_when pick '[ "$(pixel pick 436 200)" = 0 ]' || fail "5 did not go on to picking the origin"
key Down
key --repeat 8 Right
key --repeat 9 Down
key Return
# Cell (11, 10) is square (3, 1) at 5:1 from (8, 9).
screenshot_when five "[ \"\$(pixel five $((40 + 20 * 3 + 10)) $((40 + 20 * 1 + 10)))\" = 4 ]" ||
    fail "after the arrows and Enter the view is not 5:1 from (8, 9)"
key m
key 1
screenshot_when whole "[ \"\$(pixel whole $(cell_x 11) $(cell_x 10))\" = 4 ]" || fail "M and 1 did not give 1:1"

# Save into "Поле  4" (save3.dat), clear, load it back.
key ctrl+s
key 4
wait_until 5 test -s "$WORK/save3.dat" || fail "Ctrl+S and 4 wrote no save3.dat"
[ "$(stat -c %s "$WORK/save3.dat")" = 10000 ] || fail "save3.dat is not 10,000 bytes"
key c
wait_until 5 title_starts "Жизнь — шаг 0 — клеток 0 " || fail "C did not clear: '$(window_title)'"
key ctrl+o
key 4
wait_until 5 title_starts "Жизнь — шаг 0 — клеток 5 " || fail "Ctrl+O and 4 did not load: '$(window_title)'"

# X: the selector green, a click paints green; T and 2: the marks.
key x
screenshot_when green '[ "$(pixel green 550 310)" = 2 ]' || fail "X did not switch the race"
click "$(cell_x 50)" "$(cell_x 50)"
key t
key 2
rest marks
expect_pixel marks "$(cell_x 50)" "$(cell_x 50)" 2 "the cell painted after X"
expect_pixel marks 476 215 7 "the turbo mark gone after T"
expect_pixel marks 476 186 4 "the two-race mark after 2"

# H shows the help, Escape closes it at once.
key h
screenshot_when help '[ "$(pixel help 436 200)" = 15 ]' || fail "H showed no help"
key Escape
screenshot_when helped '[ "$(pixel helped 436 200)" = 0 ]' || fail "Escape did not close the help"

key ctrl+q
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "after Ctrl+Q life's status is '$LIFE_STATUS'"
echo "ok"
