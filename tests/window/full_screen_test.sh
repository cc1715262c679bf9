# Alt+Enter toggles full screen at the desktop's own size and back, under a
# window manager (full screen is the window manager's to grant); the picture
# stays sharp at 2x, centred, and the pointer still maps onto it. The choice
# is remembered for the next start.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
command -v openbox >/dev/null || fail "openbox is not installed (tools/setup.sh test installs it)"
start_xvfb 1280x1024x24
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null; window_test_end' EXIT
wait_until 5 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "the window manager did not start: $(cat "$WORK/wm.log")"

start_life
find_window
read_geometry
windowed="${WIN_W}x$WIN_H"
xdotool windowfocus --sync "$WINDOW"
xdotool key --clearmodifiers alt+Return
wait_until 5 eval 'read_geometry; [ "$WIN_W" = 1280 ] && [ "$WIN_H" = 1024 ]' ||
    fail "Alt+Enter gave a ${WIN_W}x$WIN_H window, not the 1280x1024 desktop"
[ "$PIC_X $PIC_Y $PIC_W $PIC_H" = "0 32 1280 960" ] || fail "unexpected placement"

# A cell clicked in full screen; the border above and below stays black.
move_to 83 83
xdotool mousedown 1 mouseup 1
rest full
screenshot full 2>"$WORK/strange"
[ ! -s "$WORK/strange" ] || fail "$(cat "$WORK/strange")"
expect_pixel full 81 81 4 "the cell clicked in full screen"
expect_pixel full 20 250 7 "light grey beside the view"
lit=$(border_lit full 0 32 1280 960)
[ "$lit" = 0 ] || fail "$lit pixels of the border around the picture are not black"

xdotool key --clearmodifiers alt+Return
wait_until 5 eval 'read_geometry; [ "${WIN_W}x$WIN_H" = "$windowed" ]' ||
    fail "the second Alt+Enter gave ${WIN_W}x$WIN_H, not the $windowed window of before"

# Full screen is remembered from one start to the next, with the windowed
# size to come back to; --window wins over the remembered choice.
xdotool key --clearmodifiers alt+Return
wait_until 5 eval 'read_geometry; [ "$WIN_W" = 1280 ] && [ "$WIN_H" = 1024 ]' ||
    fail "the third Alt+Enter gave ${WIN_W}x$WIN_H"
close_window
wait_life_end 5
conf=$XDG_CONFIG_HOME/life/life.conf
grep -qx 'fullscreen = yes' "$conf" || fail "full screen was not kept: $(cat "$conf")"
start_life
find_window
wait_until 5 eval 'read_geometry; [ "$WIN_W" = 1280 ] && [ "$WIN_H" = 1024 ]' ||
    fail "the remembered full screen opened a ${WIN_W}x$WIN_H window"
xdotool windowfocus --sync "$WINDOW"
xdotool key --clearmodifiers alt+Return
wait_until 5 eval 'read_geometry; [ "${WIN_W}x$WIN_H" = "$windowed" ]' ||
    fail "leaving the remembered full screen gave ${WIN_W}x$WIN_H, not $windowed"
kill -TERM "$LIFE_PID"
wait_life_end 5
sed -i 's/^fullscreen = no$/fullscreen = yes/' "$conf"
start_life --window
find_window
wait_until 5 eval 'read_geometry; [ "${WIN_W}x$WIN_H" = "$windowed" ]' ||
    fail "--window over a remembered full screen opened ${WIN_W}x$WIN_H"
echo "ok"
