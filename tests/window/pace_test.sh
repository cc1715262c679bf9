# A run at the default pace in the real window: about two seconds give about
# 120 generations, and the title shows the count, the population and the
# pace; the "+" and "-" keys move the pace, during a run too. Bad command
# lines end with status 2 before any window opens.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"

# Bad command lines: status 2, what is wrong, then the usage; no window.
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    (cd "$WORK" && env -u DISPLAY "$LIFE" $args >"$WORK/stdout" 2>"$WORK/stderr")
    status=$?
    [ "$status" = 2 ] || fail "life $args ended with status $status, not 2"
    [ "$(head -n1 "$WORK/stderr")" = "$message" ] || fail "life $args said '$(head -n1 "$WORK/stderr")'"
    sed -n 2p "$WORK/stderr" | grep -q '^Использование: life' || fail "life $args gave no usage"
    [ ! -s "$WORK/stdout" ] || fail "life $args wrote to standard output"
done <<'TABLE'
--pace 0|life: --pace «0»: нужно целое число от 1 до 1000000 или max
--pace fast|life: --pace «fast»: нужно целое число от 1 до 1000000 или max
--pace|life: после --pace нужно значение N|max
--speed 5|life: неизвестный параметр «--speed»
save0.dat|life: лишний аргумент «save0.dat»: программа принимает только параметры
TABLE
(cd "$WORK" && env -u DISPLAY "$LIFE" --help >"$WORK/stdout" 2>"$WORK/stderr")
[ $? = 0 ] && head -n1 "$WORK/stdout" | grep -q '^Использование: life' ||
    fail "life --help: '$(head -n1 "$WORK/stdout")'"

open_window
title_is() { [ "$(window_title)" = "$1" ]; }
wait_until 5 title_is "Жизнь — шаг 0 — клеток 0 — 60 шаг/с" || fail "the title at start is '$(window_title)'"

cell_x() { echo $((40 + 4 * $1 + 2)); }
for c in "31,30" "32,31" "30,32" "31,32" "32,32"; do click "$(cell_x "${c%,*}")" "$(cell_x "${c#*,}")"; done
wait_until 5 title_is "Жизнь — шаг 0 — клеток 5 — 60 шаг/с" || fail "after painting a glider the title is '$(window_title)'"

t0=$(date +%s.%N)
click 550 15    # Запуск
sleep 2
during=$(window_title)
t_chord=$(date +%s.%N)  # the stop press comes after this, within the chord
stop_with_chord
t1=$(date +%s.%N)
wait_until 5 grep -q 'steps\.' "$WORK/stdout" || fail "no report on standard output"
steps=$(sed -n 's/^Maked \([0-9]*\) steps\.$/\1/p' "$WORK/stdout")
[ -n "$steps" ] || fail "the report reads '$(cat "$WORK/stdout")'"
# Sixty a second from the click to the stop press: at least what the time
# before the chord allows, at most what the time to its end allows. (On a
# loaded machine the chord's own commands can take a good part of a second.)
least=$(awk -v a="$t0" -v b="$t_chord" 'BEGIN { printf "%d", 60 * (b - a) }')
most=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%d", 60 * (b - a) }')
[ "$steps" -ge $((least * 85 / 100)) ] && [ "$steps" -le $((most + 3)) ] ||
    fail "$steps generations in $least to $most sixtieths of a second"
case $during in
"Жизнь — шаг "*" — клеток 5 — 60 шаг/с") ;;
*) fail "the title during the run was '$during'" ;;
esac
wait_until 5 title_is "Жизнь — шаг $steps — клеток 5 — 60 шаг/с" ||
    fail "after $steps generations the title is '$(window_title)'"

# The keys, on the main keyboard and the keypad; "=" is "+" without Shift.
move_to 620 300
for step in "plus|120" "KP_Add|250" "equal|500" "minus|250" "KP_Subtract|120"; do
    xdotool key --window "$WINDOW" "${step%|*}"
    wait_until 3 title_is "Жизнь — шаг $steps — клеток 5 — ${step#*|} шаг/с" ||
        fail "after ${step%|*} the title is '$(window_title)'"
done
for _ in $(seq 8); do xdotool key --window "$WINDOW" minus; done  # one more than the ladder has
wait_until 3 title_is "Жизнь — шаг $steps — клеток 5 — 1 шаг/с" || fail "at the bottom the title is '$(window_title)'"

# During a run: while it waits a second for each generation, the arrow
# follows the pointer; then from 1 a second up to max, and the run follows.
click 550 15
sleep 0.3
arrow_at() # X Y: the arrow's black tip there and its white body below it
{
    screenshot waiting && [ "$(pixel waiting "$1" "$2")" = 0 ] &&
        [ "$(pixel waiting $(($1 + 2)) $(($2 + 4)))" = 15 ]
}
for p in "600 400" "520 300"; do
    # shellcheck disable=SC2086
    move_to $p
    # shellcheck disable=SC2086
    wait_until 2 arrow_at $p || fail "the arrow is not at $p while the run waits"
done
for _ in $(seq 11); do xdotool key --window "$WINDOW" plus; done
wait_until 3 eval 'window_title | grep -q "без ограничения скорости$"' ||
    fail "during the run the keys gave '$(window_title)'"
sleep 0.5
click 550 15
sleep 0.3
after=$(window_title | sed -n 's/^Жизнь — шаг \([0-9]*\) — .*/\1/p')
[ -n "$after" ] && [ "$after" -gt $((steps + 1000)) ] || fail "at max for half a second: step $after after $steps"

click 550 453   # Выход
wait_life_end 5
[ "$LIFE_STATUS" = 0 ] || fail "life ended with status '$LIFE_STATUS' after Exit"
echo "ok: $steps generations in about two seconds at 60 a second; then $after"
