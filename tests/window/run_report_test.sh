# A run in the real window: a glider painted by clicks, a click on "Запуск",
# a stop with the report chord (left and middle buttons, Ctrl and Alt held),
# the report read from standard output, and the view compared with the field
# the reported number of generations gives.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
open_window --pace max   # the check below wants many generations in a second

cell_x() { echo $((40 + 4 * $1 + 2)); }
glider="31,30 32,31 30,32 31,32 32,32"
for c in $glider; do click "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")"; done

started=$(date +%s%N)
click 550 15    # Запуск: a click starts a run
screenshot_when running '[ "$(count_colour running 0 493 8 580 23)" -gt 40 ]' ||
    fail "no label STOP IT !!! on the Run button"
expect_pixel running 500 15 7 "the label over the Run button"
# The run goes on for a second from the click.
ran_ms=$((($(date +%s%N) - started) / 1000000))
[ "$ran_ms" -ge 1000 ] || sleep "0.$(printf '%03d' $((1000 - ran_ms)))"

stop_with_chord
wait_until 5 grep -q 'steps\.' "$WORK/stdout" || fail "no report on standard output: '$(cat "$WORK/stdout")'"
rest stopped
report=$(cat "$WORK/stdout")
steps=$(echo "$report" | sed -n 's/^Maked \([0-9][0-9]*\) steps\.$/\1/p')
[ -n "$steps" ] || fail "the report reads '$report'"
[ "$steps" -gt 100 ] || fail "only $steps generations in a second of running"
[ "$(count_colour stopped 15 0 0 143 15)" -gt 40 ] || fail "no report at the top left of the screen"

# The glider on the 100 x 100 torus after that many generations, by the
# classic rules written out here, and the view's cells read from the picture.
python3 - "$WORK/stopped.idx" "$steps" "$glider" <<'PY' || fail "the view does not show the field after $steps generations"
import sys
shot = open(sys.argv[1], 'rb').read()
steps = int(sys.argv[2])
live = {tuple(map(int, c.split(','))) for c in sys.argv[3].split()}
for _ in range(steps % 400):  # a glider on this torus repeats every 400 generations
    counts = {}
    for (x, y) in live:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if dx or dy:
                    k = ((x + dx) % 100, (y + dy) % 100)
                    counts[k] = counts.get(k, 0) + 1
    live = {k for k, n in counts.items() if n == 3 or (n == 2 and k in live)}
seen = set()
for x in range(100):
    for y in range(100):
        colour = shot[(40 + 4 * y + 2) * 640 + 40 + 4 * x + 2]
        if colour == 4:
            seen.add((x, y))
        elif colour != 15:
            sys.exit(f'cell {x},{y} shows colour {colour}')
if seen != live:
    sys.exit(f'after {steps} generations: want {sorted(live)}, the view shows {sorted(seen)}')
PY

click 550 453   # Выход
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after Exit"
echo "ok: $report"
