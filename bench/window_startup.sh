#!/usr/bin/env bash
# Time from starting life to its first presented frame under Xvfb, and the
# CPU it used until then (the frame
# is presented by the control loop's first poll, after the whole panel has
# been drawn), with the renderer the program picks and with OpenGL forced
# through SDL's own SDL_RENDER_DRIVER; and life's peak memory.
# Usage: bench/window_startup.sh [PATH_OF_LIFE] [RUNS] [OPTION...]
# (the options are given to life: the menu entry's are "--user-dir")
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
runs=${2:-10}
window_test_begin "${1:-$here/build/life}" "$here"
if [ $# -ge 2 ]; then shift 2; else set --; fi
life_options=("$@")
start_xvfb 1280x1024x24
g++ -O2 -shared -fPIC -o "$WORK/probe.so" "$here/bench/first_frame_probe.cpp" -ldl ||
    fail "could not build the probe"

# Milliseconds from the start to the first present, of CPU until then and
# of CPU in the first second (the pointer resting outside the window), one
# line per run.
first_frames()
{
    local i start
    for i in $(seq "$runs"); do
        rm -f "$WORK/first"
        start=$(date +%s%N)
        (cd "$WORK" && FIRST_FRAME_FILE="$WORK/first" LD_PRELOAD="$WORK/probe.so" exec "$LIFE" "${life_options[@]}" \
            >/dev/null 2>&1) &
        LIFE_PID=$!
        wait_until 10 test -s "$WORK/first" || fail "no frame within 10 s"
        read -r at cpu <"$WORK/first"
        sleep "$(awk -v s="$start" -v n="$(date +%s%N)" 'BEGIN { w = 1 - (n - s) / 1e9; print (w > 0 ? w : 0) }')"
        echo $(((at - start) / 1000000)) $((cpu / 1000000)) $(($(cpu_ns "$LIFE_PID") / 1000000))
        kill -TERM "$LIFE_PID"
        wait_life_end 5
    done
}

# Column N of the lines: least, median and most.
summary() { cut -d' ' -f"$1" | sort -n | awk '{v[NR] = $1} END {printf "min %d ms, median %d ms, max %d ms (%d runs)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR}'; }

first_frames >"$WORK/ours"
SDL_RENDER_DRIVER=opengl first_frames >"$WORK/opengl"
echo "first frame, the program's renderer: $(summary 1 <"$WORK/ours")"
echo "  CPU until then:                    $(summary 2 <"$WORK/ours")"
echo "  CPU in the first second:           $(summary 3 <"$WORK/ours")"
echo "first frame, OpenGL forced:        $(summary 1 <"$WORK/opengl")"
echo "  CPU until then:                    $(summary 2 <"$WORK/opengl")"
echo "  CPU in the first second:           $(summary 3 <"$WORK/opengl")"

# Peak memory: one run ended by SIGTERM once the window is up.
peak_memory()
{
    (cd "$WORK" && exec /usr/bin/time -v -o "$WORK/time" "$LIFE" "${life_options[@]}" >/dev/null 2>&1) &
    LIFE_PID=$!
    find_window
    sleep 0.5
    kill -TERM $(cat "/proc/$LIFE_PID/task/$LIFE_PID/children")  # life, under time
    wait_life_end 5
    grep -i 'maximum resident' "$WORK/time" | awk '{print $NF " kB"}'
}
echo "peak memory, the program's renderer: $(peak_memory)"
echo "peak memory, OpenGL forced:        $(SDL_RENDER_DRIVER=opengl peak_memory)"
