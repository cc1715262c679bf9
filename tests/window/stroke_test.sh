# Fast strokes in the real window: the pointer moved one window pixel per
# motion at 4,000 window pixels a second, the left button held, paints every
# cell it crosses: 60 cells of a row at 1:1, and every visible cell of a row
# at 5:1. Motions several cells apart (a fast mouse) paint every cell on the
# line between them: 20 cells of a row at 1:1 and at 5:1 in jumps of 3 cells.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
command -v g++ >/dev/null || fail "g++ is not installed"
g++ -std=c++20 -O1 -o "$WORK/pointer_path" "$REPO/tests/window/pointer_path.cpp" -lX11 -ldl ||
    fail "could not build pointer_path"
open_window

# A stroke from screen pixel (x0, y) to (x1, y), pressed at its start.
stroke()
{
    move_to "$1" "$3"
    xdotool mousedown 1
    "$WORK/pointer_path" line $(root_of "$1" "$3") $(root_of "$2" "$3") 4000 >/dev/null ||
        fail "pointer_path failed"
    xdotool mouseup 1
}

# 1:1: cells 20 to 79 of row 50.
stroke $((40 + 4 * 20)) $((40 + 4 * 79 + 3)) $((40 + 4 * 50 + 2))
rest one_to_one
for c in $(seq 20 79); do
    expect_pixel one_to_one $((40 + 4 * c + 1)) $((40 + 4 * 50 + 1)) 4 "cell $c,50 of the stroke at 1:1"
done
expect_pixel one_to_one $((40 + 4 * 19 + 1)) $((40 + 4 * 50 + 1)) 15 "cell 19,50 before the stroke"
expect_pixel one_to_one $((40 + 4 * 80 + 1)) $((40 + 4 * 50 + 1)) 15 "cell 80,50 after it"

# A stroke of motions `step` screen pixels apart, along row y from x0 to x1.
jumps()
{
    local x
    move_to "$1" "$3"
    xdotool mousedown 1
    for x in $(seq "$1" "$4" "$2") "$2"; do
        move_to "$x" "$3"
    done
    xdotool mouseup 1
}

# 1:1: cells 20 to 39 of row 60, a motion every 3 cells.
jumps $((40 + 4 * 20 + 1)) $((40 + 4 * 39 + 1)) $((40 + 4 * 60 + 2)) 12
rest jumps_one
for c in $(seq 20 39); do
    expect_pixel jumps_one $((40 + 4 * c + 1)) $((40 + 4 * 60 + 1)) 4 "cell $c,60 of the jumps at 1:1"
done
expect_pixel jumps_one $((40 + 4 * 40 + 1)) $((40 + 4 * 60 + 1)) 15 "cell 40,60 after them"

# 5:1 at the origin (0, 0): row 10 across the whole view, cells 0 to 19.
click 550 47    # Масштаб
rest zoom_dialog
click 182 120   # 5:1
rest origin
click 41 41     # the origin at cell (0, 0)
rest five_to_one
stroke 40 439 250
rest stroke_five
for c in $(seq 0 19); do
    expect_pixel stroke_five $((40 + 20 * c + 10)) 255 4 "cell $c,10 of the stroke at 5:1"
done
# Row 15 in motions 3 cells (60 screen pixels) apart.
jumps 50 430 $((40 + 20 * 15 + 10)) 60
rest jumps_five
for c in $(seq 0 19); do
    expect_pixel jumps_five $((40 + 20 * c + 10)) $((40 + 20 * 15 + 10)) 4 "cell $c,15 of the jumps at 5:1"
done

close_window
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after its window was closed"
echo "ok"
