#!/usr/bin/env bash
# Paced runs in the real window under Xvfb, on the engine benchmark's 35 %
# soup (loaded from a slot), at each PACE given (default 1, 60 and max):
# the generations a second achieved against the pace set, the CPU share of
# life and of the X server during the run, and the time from a stop click on
# "STOP IT !!!" (held HOLD_MS) to the label "Запуск" being back in the window.
# Usage: bench/window_pace.sh [PATH_OF_LIFE] [SECONDS] [HOLD_MS] [PACE...]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
life=${1:-$here/build/life}
seconds=${2:-5}
hold_ms=${3:-40}
shift $(($# < 3 ? $# : 3))
paces=${*:-1 60 max}
window_test_begin "$life" "$here"
start_xvfb 1280x1024x24
g++ -O2 -o "$WORK/probe" "$here/bench/stop_click_probe.cpp" -lX11 -ldl || fail "could not build the probe"
python3 "$here/bench/soup_slot.py" "$WORK/save0.dat"

now() { date +%s.%N; }
load_soup()
{
    click 550 111   # Загрузить
    sleep 0.2
    click 182 56    # Поле  1
    sleep 0.2
}

# The Run button's face (492, 7)-(612, 25) in window pixels.
face()
{
    echo $((PIC_X + 492 * PIC_W / 640)) $((PIC_Y + 7 * PIC_H / 480)) \
        $((120 * PIC_W / 640)) $((18 * PIC_H / 480))
}

printf '%-6s %11s %9s %13s %9s %9s %8s  %s\n' pace generations "in s" "at most" "per s" "life CPU" "X CPU" \
    "stop click to \"Запуск\" (5 clicks): press→label (release→label), ms"
for pace in $paces; do
    start_life --pace "$pace"
    find_window
    read_geometry
    load_soup

    # The rate and the CPU: a run of about SECONDS from the press that
    # starts it to the left press of the report chord that stops it.
    move_to 550 15
    xdotool mousedown 1
    t0=$(now)
    sleep 0.05
    xdotool mouseup 1
    sleep 0.5
    ta=$(now) la=$(cpu_ns "$LIFE_PID") xa=$(cpu_ns "$XVFB_PID")
    sleep "$seconds"
    tb=$(now) lb=$(cpu_ns "$LIFE_PID") xb=$(cpu_ns "$XVFB_PID")
    xdotool keydown ctrl keydown alt mousedown 2
    sleep 0.05
    xdotool mousedown 1
    t1=$(now)
    sleep 0.05
    xdotool mouseup 1 mouseup 2 keyup alt keyup ctrl
    wait_until 5 grep -q 'steps\.' "$WORK/stdout" || fail "no report at pace $pace"
    steps=$(sed -n 's/^Maked \([0-9-]*\) steps\.$/\1/p' "$WORK/stdout")
    : >"$WORK/stdout"

    # The stop click, five times, each after a second of running.
    latencies=""
    for _ in 1 2 3 4 5; do
        click 550 15
        sleep 1
        move_to 550 15
        # shellcheck disable=SC2046
        latencies+="$("$WORK/probe" "$WINDOW" $(face) "$hold_ms")"$'\n'
        sleep 0.3
        move_to 620 300
    done
    summary=$(echo -n "$latencies" | sort -n | awk '{ p[NR] = $1; r[NR] = $2 }
        END { printf "min %.1f (%.1f), median %.1f (%.1f), max %.1f (%.1f)", p[1], r[1],
              p[int((NR + 1) / 2)], r[int((NR + 1) / 2)], p[NR], r[NR] }')
    # At most: the first generation at once, then one each 1/pace s.
    awk -v p="$pace" -v n="$steps" -v a="$t0" -v b="$t1" -v l=$((lb - la)) -v x=$((xb - xa)) \
        -v ta="$ta" -v tb="$tb" -v s="$summary" 'BEGIN {
        w = (tb - ta) * 1e9
        most = p == "max" ? "-" : sprintf("%d", int((b - a) * p) + 1)
        printf "%-6s %11d %9.2f %13s %9.1f %8.1f%% %7.1f%%  %s\n", p, n, b - a, most, n / (b - a),
            100 * l / w, 100 * x / w, s }'
    kill "$LIFE_PID"
    wait "$LIFE_PID" 2>/dev/null
    LIFE_PID=""
done
echo "hold of each stop click: $hold_ms ms; display frame: $(awk 'BEGIN { printf "%.1f", 1000 / 60 }') ms"
