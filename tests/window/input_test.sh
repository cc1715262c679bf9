# The real window's input: clicks far shorter than the gap between two polls
# still paint cells, the arrow is drawn where the pointer is, a resized
# window letterboxes the picture and maps the pointer through it, and run
# mode keeps the arrow in its range.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
open_window

# Screen pixel of the top left of field cell (c, r)'s interior at 1:1; the
# arrow's tip on a cell covers only pixels right of and below it.
cell_x() { echo $((40 + 4 * $1 + 1)); }

# Eight quick clicks: press and release sent back to back.
for c in 10 12 14 16 18 20 22 24; do
    move_to $(($(cell_x "$c") + 1)) $(($(cell_x 10) + 1))
    xdotool mousedown 1 mouseup 1
done
# A held click on another cell, then twice on one cell: painted and erased.
click $(($(cell_x 30) + 1)) $(($(cell_x 30) + 1))
click $(($(cell_x 40) + 1)) $(($(cell_x 30) + 1))
click $(($(cell_x 40) + 1)) $(($(cell_x 30) + 1))
rest clicks
for c in 10 12 14 16 18 20 22 24; do
    expect_pixel clicks "$(cell_x "$c")" "$(cell_x 10)" 4 "the quick click on cell $c,10"
done
expect_pixel clicks "$(cell_x 30)" "$(cell_x 30)" 4 "the held click on cell 30,30"
expect_pixel clicks "$(cell_x 40)" "$(cell_x 30)" 15 "cell 40,30 clicked twice"
expect_pixel clicks "$(cell_x 11)" "$(cell_x 10)" 15 "the cell between two clicked ones"

# The arrow's tip and outline on an empty cell, at the pointer's screen pixel.
move_to "$(cell_x 65)" "$(cell_x 40)"
screenshot_when arrow '[ "$(pixel arrow "$(cell_x 65)" "$(cell_x 40)")" = 0 ]'
expect_pixel arrow "$(cell_x 65)" "$(cell_x 40)" 0 "the arrow's tip"
expect_pixel arrow $(($(cell_x 65) + 1)) $(($(cell_x 40) + 1)) 0 "the arrow's outline"
expect_pixel arrow $(($(cell_x 65) - 1)) $(($(cell_x 40) - 1)) 0 "the grid corner above the tip"
expect_pixel arrow $(($(cell_x 65) + 1)) $(($(cell_x 40) - 1)) 0 "the grid line above the tip"
expect_pixel arrow $(($(cell_x 65) + 2)) $(($(cell_x 40))) 15 "the cell beside the tip"

# Resized: the picture at 1:1 in the middle, black around it.
xdotool windowsize "$WINDOW" 1000 700
wait_until 5 eval 'read_geometry; [ "$WIN_W" = 1000 ] && [ "$WIN_H" = 700 ]' ||
    fail "the window was not resized to 1000x700 ($WIN_W x $WIN_H)"
[ "$PIC_X $PIC_Y $PIC_W $PIC_H" = "180 110 640 480" ] || fail "unexpected placement $PIC_X $PIC_Y"
move_to $(($(cell_x 50) + 1)) $(($(cell_x 50) + 1))
xdotool mousedown 1 mouseup 1
rest resized
expect_pixel resized "$(cell_x 50)" "$(cell_x 50)" 4 "the click on cell 50,50 in the resized window"
expect_pixel resized "$(cell_x 10)" "$(cell_x 10)" 4 "cell 10,10 after the resize"
lit=$(border_lit resized 180 110 640 480)
[ "$lit" = 0 ] || fail "$lit pixels of the border around the picture are not black"

# Run mode keeps the arrow right of the view, however far left the pointer goes.
click 550 15
move_to 100 300
screenshot_when confined '[ "$(pixel confined 450 300)" = 0 ]'
expect_pixel confined 450 300 0 "the arrow's tip held at the range's left edge"
click 550 15
rest stopped   # the stop has been read, and with it the range widened again
move_to 100 300
screenshot_when released '[ "$(pixel released 101 301)" = 0 ]' ||
    fail "no arrow's outline at 101,301 once the run has stopped and the pointer is at 100,300"
expect_pixel released 450 300 7 "no arrow at the range's edge once the run has stopped"

close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after its window was closed"
echo "ok"
