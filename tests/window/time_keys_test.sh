# The time keys in the real window: Space starts and stops a run, N and the
# left arrow move one generation each, Home after a run shows the starting
# field pixel for pixel, and F1 opens the key page, which any key closes.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"

open_window
title_is() { [ "$(window_title)" = "$1" ]; }
title_starts() { case $(window_title) in "$1"*) return 0 ;; *) return 1 ;; esac; }
step_in_title() { window_title | sed -n 's/^Жизнь — шаг \([0-9]*\) — .*/\1/p'; }
key() { xdotool key --window "$WINDOW" "$@"; }
# Whether two screenshots agree left of the panel (the arrow rests right of it).
same_left_of_panel() {
    python3 -c '
import sys
a, b = (open(f, "rb").read() for f in sys.argv[1:3])
sys.exit(0 if all(a[y * 640:y * 640 + 450] == b[y * 640:y * 640 + 450] for y in range(480)) else 1)
' "$WORK/$1.idx" "$WORK/$2.idx"
}

# An R-pentomino.
cell_x() { echo $((40 + 4 * $1 + 2)); }
for c in "51,49" "52,49" "50,50" "51,50" "51,51"; do click "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")"; done
wait_until 5 title_is "Жизнь — шаг 0 — клеток 5 — 60 шаг/с" || fail "after painting the title is '$(window_title)'"
rest start

move_to 620 300
key space
wait_until 5 eval '[ "$(step_in_title)" -ge 20 ]' || fail "Space started no run: '$(window_title)'"
key space
sleep 0.5
stopped=$(step_in_title)
sleep 0.5
[ "$(step_in_title)" = "$stopped" ] || fail "a second Space did not stop the run: $stopped, then $(step_in_title)"

key n
wait_until 3 title_starts "Жизнь — шаг $((stopped + 1)) — " || fail "N after step $stopped: '$(window_title)'"
key Right
wait_until 3 title_starts "Жизнь — шаг $((stopped + 2)) — " || fail "→ after N: '$(window_title)'"
key Left
wait_until 3 title_starts "Жизнь — шаг $((stopped + 1)) — " || fail "← after →: '$(window_title)'"
key BackSpace
wait_until 3 title_starts "Жизнь — шаг $stopped — " || fail "Backspace: '$(window_title)'"

key Home
wait_until 3 title_is "Жизнь — шаг 0 — клеток 5 — 60 шаг/с" || fail "Home: '$(window_title)'"
rest home
same_left_of_panel start home || fail "after Home the screen is not the one the run started from"

# The key page over the view, a grid line of the view under its white box.
key F1
screenshot_when page '[ "$(pixel page 436 200)" = 15 ]' || fail "F1 showed no key page"
expect_pixel page 436 41 15 "the key page's box"
key x
screenshot_when closed '[ "$(pixel closed 436 200)" = 0 ]' || fail "a key did not close the key page"
rest closed
same_left_of_panel start closed || fail "after the key page the view is not repainted as it was"
echo "ok"
