#!/usr/bin/env bash
# CPU used by life (all its threads) and by the X server while the window is
# open and untouched, over SECONDS, under Xvfb; and how often life woke up.
# Usage: bench/idle_cpu.sh [PATH_OF_LIFE] [SECONDS]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
seconds=${2:-10}
window_test_begin "${1:-$here/build/life}" "$here"
start_xvfb 1280x1024x24

wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

start_life
find_window
read_geometry
move_to 300 300  # the pointer over the window, as a user leaves it
sleep 2          # past the moment the program counts as idle
life0=$(cpu_ns "$LIFE_PID") x0=$(cpu_ns "$XVFB_PID") w0=$(wakeups "$LIFE_PID")
sleep "$seconds"
life1=$(cpu_ns "$LIFE_PID") x1=$(cpu_ns "$XVFB_PID") w1=$(wakeups "$LIFE_PID")
awk -v l=$((life1 - life0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v s="$seconds" 'BEGIN {
    printf "idle over %d s: life %.3f %% of a core (%.1f ms), X server %.3f %%, life woke %.1f times a second\n",
        s, l / (s * 1e7), l / 1e6, x / (s * 1e7), w / s }'
kill -TERM "$LIFE_PID"
wait_life_end 5
