# G in the real window: after a run of both races the population plot covers
# the view with red and green curves, and a key closes it; during a run G
# shows it while the run goes on, and G again gives the view back.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"

open_window
key() { xdotool key --window "$WINDOW" "$@"; }
step_in_title() { window_title | sed -n 's/^Жизнь — шаг \([0-9]*\) — .*/\1/p'; }

move_to 620 300
key shift+r
click 552 176  # "Две Рассы"
rest soup
key space
wait_until 5 eval '[ "$(step_in_title)" -ge 100 ]' || fail "Space started no run: '$(window_title)'"
key space

key g
screenshot_when plot '[ "$(pixel plot 436 200)" = 15 ]' || fail "G showed no plot over the view"
red=$(count_colour plot 4 41 41 439 439)
green=$(count_colour plot 2 41 41 439 439)
[ "$red" -gt 100 ] || fail "the plot has $red red pixels in the view's square"
[ "$green" -gt 100 ] || fail "the plot has $green green pixels in the view's square"
key x
screenshot_when closed '[ "$(pixel closed 436 200)" = 0 ]' || fail "a key did not close the plot"

# During a run: the title's step goes on under the plot.
key space
wait_until 5 eval '[ "$(step_in_title)" -ge 200 ]' || fail "the second run did not start: '$(window_title)'"
key g
screenshot_when running '[ "$(pixel running 436 200)" = 15 ]' || fail "G during a run showed no plot"
before=$(step_in_title)
wait_until 5 eval '[ "$(step_in_title)" -gt "$before" ]' || fail "the run stopped under the plot at $before"
key g
screenshot_when running_closed '[ "$(pixel running_closed 436 200)" = 0 ]' || fail "G did not close the plot during the run"
key space
echo "ok"
