#!/usr/bin/env bash
# What the pointer costs in the real window under Xvfb: the CPU share of
# life while the pointer moves without pause for SECONDS (RATE motions a
# second, through XTest) over the stopped window, over the save dialog and
# with the left button held in the view (painting); and the time from a
# press on an empty cell, after the pointer has rested, to the cell's
# colour in the window (five presses).
# Usage: bench/window_input.sh [PATH_OF_LIFE] [SECONDS] [RATE]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
seconds=${2:-5}
rate=${3:-250}
window_test_begin "${1:-$here/build/life}" "$here"
g++ -std=c++20 -O2 -o "$WORK/pointer_path" "$here/tests/window/pointer_path.cpp" -lX11 -ldl ||
    fail "could not build pointer_path"
g++ -O2 -o "$WORK/probe" "$here/bench/stop_click_probe.cpp" -lX11 -ldl || fail "could not build the probe"
open_window

# CPU share of life while the pointer wiggles between screen pixels (X0, Y0)
# and (X1, Y1).
share_while_moving()
{
    local t0 l0 t1 l1
    t0=$(date +%s%N) l0=$(cpu_ns "$LIFE_PID")
    "$WORK/pointer_path" wiggle $(root_of "$1" "$2") $(root_of "$3" "$4") "$rate" "$seconds" >/dev/null ||
        fail "pointer_path failed"
    t1=$(date +%s%N) l1=$(cpu_ns "$LIFE_PID")
    awk -v l=$((l1 - l0)) -v w=$((t1 - t0)) 'BEGIN { printf "%.1f %%", 100 * l / w }'
}

echo "pointer moving at $rate motions a second for $seconds s:"
move_to 60 60
sleep 0.5
echo "  over the stopped window:   life $(share_while_moving 60 60 420 420)"
click 550 79   # Сохранить
rest dialog
move_to 60 60
echo "  over the save dialog:      life $(share_while_moving 60 60 420 420)"
click 182 376  # Отменить
rest back
move_to 60 300
xdotool mousedown 1
echo "  painting, left button held: life $(share_while_moving 60 300 420 300)"
xdotool mouseup 1
rest painted

# Press to screen: the tip of the arrow on the cell's bottom right pixel, so
# the rest of the cell shows; the cell's square in window pixels is watched.
latencies=""
for c in 20 30 40 50 60; do
    sx=$((40 + 4 * c)) sy=$((40 + 4 * 90))
    move_to $((sx + 3)) $((sy + 3))
    sleep 0.6   # the pointer at rest, as before a click
    box="$((PIC_X + sx * PIC_W / 640)) $((PIC_Y + sy * PIC_H / 480)) $((4 * PIC_W / 640)) $((4 * PIC_H / 480))"
    ms=$("$WORK/probe" "$WINDOW" $box 40 | awk '{print $1}') || fail "no change of cell $c,90"
    latencies="$latencies $ms"
done
echo "press to the cell on screen, ms:$latencies"
kill -TERM "$LIFE_PID"
wait_life_end 5
