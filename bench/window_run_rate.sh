#!/usr/bin/env bash
# Generations per second of the real window's run loop under Xvfb: the 35 %
# random soup of the engine benchmark (or the slot file SLOT) is loaded from
# a slot, run for SECONDS under each rule setting with the window presenting
# as usual, and stopped with the report chord; the report gives the count.
# Usage: bench/window_run_rate.sh [PATH_OF_LIFE] [SECONDS] [SLOT]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
seconds=${2:-3}
slot=${3:+$(realpath "$3")}
window_test_begin "${1:-$here/build/life}" "$here"
start_xvfb 1280x1024x24

if [ -n "$slot" ]; then
    cp "$slot" "$WORK/save0.dat"
else
    python3 "$here/bench/soup_slot.py" "$WORK/save0.dat"
fi

printf '%-8s %-10s %14s\n' turbo two_races generations/s
for setting in "1 0" "0 0" "1 1" "0 1"; do
    set -- $setting
    start_life --pace max
    find_window
    read_geometry
    [ "$1" = 0 ] && click 550 207       # Turbo off
    [ "$2" = 1 ] && click 550 175       # Две Рассы on
    click 550 111                       # Загрузить
    sleep 0.2
    click 182 56                        # Поле  1
    sleep 0.2
    t0=$(date +%s.%N)
    click 550 15                        # Запуск
    sleep "$seconds"
    stop_with_chord
    t1=$(date +%s.%N)
    wait_until 5 grep -q 'steps\.' "$WORK/stdout" || fail "no report"
    steps=$(sed -n 's/^Maked \([0-9-]*\) steps\.$/\1/p' "$WORK/stdout")
    awk -v t="$1" -v r="$2" -v n="$steps" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%-8s %-10s %14.0f\n", t, r, n / (b - a) }'
    kill "$LIFE_PID"
    wait "$LIFE_PID" 2>/dev/null
    LIFE_PID=""
done
