# life opens its window at twice the size on a large enough desktop, shows
# its screen in the 16 colours, and ends with status 0 when its window is
# closed or it is told to terminate; without a display it ends at its first
# drawing with the graphics error and status 255, and says why.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"

# No display at all.
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY "$LIFE" >"$WORK/stdout" 2>"$WORK/stderr")
status=$?
[ "$status" = 255 ] || fail "without a display life ended with status $status, not 255"
printf "\nBGI Error: Graphics not initialized (use 'initgraph')\n\n" >"$WORK/expected"
cmp -s "$WORK/stdout" "$WORK/expected" ||
    fail "without a display life wrote $(od -c "$WORK/stdout" | head -n4)"
# and one line on standard error says why, with the windowing library's reason
# and a hint at DISPLAY, and nothing of the settings is written.
[ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q '^life: не удалось открыть окно: .*DISPLAY' "$WORK/stderr" ||
    fail "without a display standard error says: $(cat "$WORK/stderr")"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "without a display life wrote $(find "$XDG_CONFIG_HOME")"

start_xvfb 1280x1024x24

# Opened at 2x, the picture in palette colours, closed by the window's close.
start_life
find_window
read_geometry
[ "$WIN_W" = 1280 ] && [ "$WIN_H" = 960 ] || fail "the window is ${WIN_W}x$WIN_H, not 1280x960"
move_to 620 300  # the pointer's arrow away from what is looked at
wait_until 5 eval 'screenshot opened 2>"$WORK/strange"; [ ! -s "$WORK/strange" ] &&
    [ "$(pixel opened 20 250)" = 7 ]' ||
    fail "the window does not show the light grey screen: $(cat "$WORK/strange")"
for p in "20 250" "460 250" "300 460" "20 20"; do
    expect_pixel opened $p 7 "light grey where nothing is drawn"
done
close_window
wait_life_end 5
[ -n "$LIFE_STATUS" ] || fail "life did not end within 5 s of its window being closed"
[ "$LIFE_STATUS" = 0 ] || fail "closing the window ended life with status $LIFE_STATUS"

# Told to terminate.
start_life
find_window
kill -TERM "$LIFE_PID"
wait_life_end 5
[ -n "$LIFE_STATUS" ] || fail "life did not end within 5 s of SIGTERM"
[ "$LIFE_STATUS" = 0 ] || fail "SIGTERM ended life with status $LIFE_STATUS"
echo "ok"
