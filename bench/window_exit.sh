#!/usr/bin/env bash
# How long life takes to end under a window manager (openbox under Xvfb):
# from a press on "Выход" (held 30 ms), from SIGTERM, and from the moment a
# close request (WM_DELETE_WINDOW) has been sent, in a window and in full
# screen; the process is watched every 2 ms.
# Usage: bench/window_exit.sh [PATH_OF_LIFE] [RUNS]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
runs=${2:-5}
window_test_begin "${1:-$here/build/life}" "$here"
start_xvfb 1280x1024x24
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; window_test_end' EXIT
wait_until 5 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "the window manager did not start"

ended() { while ! life_has_ended; do sleep 0.002; done; }
now_ns() { date +%s%N; }

# Milliseconds from the request to the end of the process, one run.
one_exit()
{
    local mode=$1 how=$2 t0
    rm -rf "$XDG_CONFIG_HOME"  # every run starts in a window, as at the first start
    start_life
    find_window
    read_geometry
    if [ "$mode" = full ]; then
        xdotool windowfocus --sync "$WINDOW"
        xdotool key --clearmodifiers alt+Return
        wait_until 5 eval 'read_geometry; [ "$WIN_H" = 1024 ]' || fail "no full screen"
    fi
    move_to 550 455
    sleep 0.6  # idle: the program waits for input
    case $how in
    exit) t0=$(now_ns); xdotool mousedown 1; sleep 0.03; xdotool mouseup 1 ;;
    term) t0=$(now_ns); kill -TERM "$LIFE_PID" ;;
    close) python3 "$WINDOW_LIB_DIR/close_window.py" "$WINDOW"; t0=$(now_ns) ;;
    esac
    ended
    echo $((($(now_ns) - t0) / 1000000))
    wait "$LIFE_PID" 2>/dev/null
    LIFE_PID=""
}

summary() { sort -n | awk '{v[NR] = $1} END {printf "min %d ms, median %d ms, max %d ms (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR}'; }

for mode in window full; do
    for how in exit term close; do
        echo "$mode, $how: $(for i in $(seq "$runs"); do one_exit $mode $how; done | summary)"
    done
done
