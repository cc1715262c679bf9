#!/usr/bin/env bash
# Generations per second of the real window's run loop under Xvfb: the 35 %
# random soup of the engine benchmark is loaded from a slot, run for SECONDS
# under each rule setting with the window presenting as usual, and stopped
# with the report chord; the report gives the count.
# Usage: bench/window_run_rate.sh [PATH_OF_LIFE] [SECONDS]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
seconds=${2:-3}
window_test_begin "${1:-$here/build/life}" "$here"
start_xvfb 1280x1024x24

# The engine benchmark's soup: std::mt19937 seeded with 35, a cell live when
# the next number mod 100 is below 35, cells in index order.
python3 - "$WORK/save0.dat" <<'PY'
import sys
state = [35]
for i in range(1, 624):
    state.append((1812433253 * (state[-1] ^ (state[-1] >> 30)) + i) & 0xFFFFFFFF)
index = 624
def next_number():
    global index
    if index == 624:
        for i in range(624):
            y = (state[i] & 0x80000000) | (state[(i + 1) % 624] & 0x7FFFFFFF)
            state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
        index = 0
    y = state[index]
    index += 1
    y ^= y >> 11
    y ^= (y << 7) & 0x9D2C5680
    y ^= (y << 15) & 0xEFC60000
    return y ^ (y >> 18)
open(sys.argv[1], 'wb').write(bytes(1 if next_number() % 100 < 35 else 0 for _ in range(10000)))
PY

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
