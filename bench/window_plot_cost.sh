#!/usr/bin/env bash
# What G's plot costs a run at pace max in the real window under Xvfb: the
# 35 % random soup of the engine benchmark (or the slot file SLOT) is run
# for SECONDS with the view shown, then for SECONDS with the plot over it
# (G pressed as the run starts, drawn anew with every frame), ROUNDS times in
# turns; each run is stopped with the report chord, whose count gives the
# generations a second. Prints each run and the medians.
# Usage: bench/window_plot_cost.sh [PATH_OF_LIFE] [SECONDS] [ROUNDS] [SLOT]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tests/window/lib.sh"
seconds=${2:-3}
rounds=${3:-3}
slot=${4:+$(realpath "$4")}
window_test_begin "${1:-$here/build/life}" "$here"
start_xvfb 1280x1024x24

if [ -n "$slot" ]; then
    cp "$slot" "$WORK/save0.dat"
else
    python3 "$here/bench/soup_slot.py" "$WORK/save0.dat"
fi

rate()  # view|plot: generations a second of one run
{
    start_life --pace max
    find_window
    read_geometry
    click 550 111                       # Загрузить
    sleep 0.2
    click 182 56                        # Поле  1
    sleep 0.2
    : >"$WORK/stdout"
    t0=$(date +%s.%N)
    click 550 15                        # Запуск
    [ "$1" = plot ] && xdotool key --window "$WINDOW" g
    sleep "$seconds"
    [ "$1" = plot ] && { screenshot plot_shown; [ "$(pixel plot_shown 436 200)" = 15 ] || fail "no plot during the run"; }
    stop_with_chord
    t1=$(date +%s.%N)
    wait_until 5 grep -q 'steps\.' "$WORK/stdout" || fail "no report"
    steps=$(sed -n 's/^Maked \([0-9-]*\) steps\.$/\1/p' "$WORK/stdout")
    kill "$LIFE_PID"
    wait "$LIFE_PID" 2>/dev/null
    LIFE_PID=""
    awk -v n="$steps" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f\n", n / (b - a) }'
}

view=() plot=()
for round in $(seq "$rounds"); do
    v=$(rate view) && p=$(rate plot) || exit 1
    view+=("$v") plot+=("$p")
    printf 'round %d: view %s, plot %s generations/s\n' "$round" "$v" "$p"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
mv=$(median "${view[@]}") mp=$(median "${plot[@]}")
awk -v v="$mv" -v p="$mp" 'BEGIN { printf "median: view %.0f, plot %.0f generations/s: the plot costs %.1f %%\n", v, p, 100 * (1 - p / v) }'
