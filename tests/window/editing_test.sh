# Editing in the real window: a glider selected with Shift and a drag,
# copied with Ctrl+C to the desktop's clipboard (read back with xclip),
# pasted with Ctrl+V where the pointer is and placed by a click; then a
# pattern put on the clipboard by another program, pasted, turned and placed.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
command -v xclip >/dev/null || fail "xclip is not installed (tools/setup.sh test installs it)"
cell() { echo $((40 + 4 * $1 + 2)); }  # the middle of column or row $1 at 1:1

open_window
# A glider at (11, 10) (12, 11) (10, 12) (11, 12) (12, 12), painted cell by cell.
for c in "11 10" "12 11" "10 12" "11 12" "12 12"; do
    set -- $c
    click "$(cell "$1")" "$(cell "$2")"
done
# Shift held, a drag from (10, 10) to (12, 12).
move_to "$(cell 10)" "$(cell 10)"
xdotool keydown shift mousedown 1
sleep 0.05
move_to "$(cell 12)" "$(cell 12)"
sleep 0.05
xdotool mouseup 1 keyup shift
rest selected
expect_pixel selected $((40 + 4 * 10)) $((40 + 4 * 11)) 9 "the selection's frame at its left edge"
xdotool key ctrl+c
wait_until 3 sh -c 'xclip -o -selection clipboard 2>/dev/null | grep -q "^x = 3, y = 3"' ||
    fail "the clipboard holds no 3 x 3 RLE after Ctrl+C: '$(xclip -o -selection clipboard 2>&1)'"
copied=$(xclip -o -selection clipboard)
case "$copied" in *"#CXRLE Pos=-40,-40"*"bo\$2bo\$3o!"*) ;; *) fail "the copied RLE is '$copied'" ;; esac

# Ctrl+V with the pointer on (61, 61): the glider floats there; a click places it.
move_to "$(cell 61)" "$(cell 61)"
xdotool key ctrl+v
screenshot_when floating '[ "$(count_colour floating 12 40 40 440 440)" -gt 0 ]' ||
    fail "no floating cells (light red) after Ctrl+V"
click "$(cell 61)" "$(cell 61)"
rest placed
for c in "61 60" "62 61" "60 62" "61 62" "62 62" "11 10" "12 12"; do
    set -- $c
    expect_pixel placed $((40 + 4 * $1 + 1)) $((40 + 4 * $2 + 1)) 4 "cell $1,$2 after the paste"
done
[ "$(count_colour placed 12 40 40 440 440)" = 0 ] || fail "floating cells left after the click"

# Text another program put on the clipboard: a blinker row, turned upright by ">".
printf 'x = 3, y = 1\n3o!\n' | xclip -selection clipboard
move_to "$(cell 80)" "$(cell 80)"
xdotool key ctrl+v
sleep 0.1
xdotool key shift+period
click "$(cell 80)" "$(cell 80)"
rest upright
for r in 79 80 81; do
    expect_pixel upright $((40 + 4 * 80 + 1)) $((40 + 4 * r + 1)) 4 "cell 80,$r of the turned blinker"
done
expect_pixel upright $((40 + 4 * 79 + 1)) $((40 + 4 * 80 + 1)) 15 "cell 79,80 beside it"

close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after its window was closed"
echo "ok"
