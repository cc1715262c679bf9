# Helpers for the tests of the real window, sourced by tests/window/*_test.sh.
# A test script is run as: bash SCRIPT PATH_OF_LIFE REPO_ROOT [PATH_OF_SCREEN_OF_XWD]
# (the last is the build's tool that reads screenshots, tests/window/screen_of_xwd.cpp;
# by default the one built beside life, in tests/)
#
#   window_test_begin "$@"   sets LIFE, REPO, SCREEN_OF_XWD, WORK (a fresh folder, removed at
#                            the end with everything started here), and keeps
#                            life's settings and user data in WORK/config and
#                            WORK/data
#   start_xvfb [SCREEN]      a private X server (default 1280x1024x24); DISPLAY
#   start_life [OPTION...]   life in WORK, output in WORK/stdout and WORK/stderr
#   open_window [OPTION...]  start_xvfb, start_life, find_window, read_geometry,
#                            and rest: the program is ready for input
#   find_window              WINDOW: the visible window of class "life", once it
#                            shows the program's screen (and read_geometry)
#   window_title             prints the window's title (UTF-8)
#   read_geometry            WIN_X WIN_Y WIN_W WIN_H, and the picture's place
#                            in the window: PIC_X PIC_Y PIC_W PIC_H
#   move_to X Y              the pointer over screen pixel (X, Y) (640 x 480)
#   click X Y [BUTTON] [MS]  press there, hold MS milliseconds (default 30), release
#   stop_with_chord          stops a run with the report chord: Ctrl and Alt
#                            held, middle then left pressed on "STOP IT !!!"
#   screenshot NAME          WORK/NAME.idx: the window read back as 640 x 480
#                            palette indices (a failing test with KEEP_WORK=1
#                            leaves WORK/NAME.png beside it to look at)
#   screenshot_when NAME CONDITION   screenshots NAME until the shell
#                            CONDITION holds (up to 5 s); false if it never did
#   rest NAME                the pointer to a resting place right of the
#                            panel, then screenshot NAME once the arrow shows
#                            there: all that was sent before has been drawn
#   pixel NAME X Y           prints the palette index at (X, Y)
#   expect_pixel NAME X Y COLOUR WHAT
#   count_colour NAME COLOUR LEFT TOP RIGHT BOTTOM
#   border_lit NAME LEFT TOP WIDTH HEIGHT   prints how many pixels of the
#                            window outside that rectangle are not black
#   wait_until SECONDS COMMAND...   retries COMMAND every 20 ms
#   close_window             the window manager's close: WM_DELETE_WINDOW
#   wait_life_end [SECONDS]  LIFE_STATUS: life's exit status ("" if still running)
#   cpu_ns PID               nanoseconds of CPU used by all threads of PID so far
#   fail MESSAGE             ends the test (keeps WORK when KEEP_WORK=1)

WINDOW_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XVFB_PID=""
LIFE_PID=""
LIFE_STATUS=""

window_test_begin()
{
    LIFE=$(realpath "$1")
    REPO=$(realpath "$2")
    SCREEN_OF_XWD=$(realpath -m "${3:-$(dirname "$LIFE")/tests/screen_of_xwd}")
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/life-window.XXXXXX")
    trap window_test_end EXIT
    # The program's settings and user data stay in WORK: one test's window
    # size or full screen never reaches the next test, nor the user's own.
    export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
    for tool in Xvfb xdotool xwd python3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh test installs it)"
    done
}

window_test_end()
{
    local status=$?
    if [ -n "$LIFE_PID" ] && kill -0 "$LIFE_PID" 2>/dev/null; then
        kill -KILL "$LIFE_PID" 2>/dev/null
        wait "$LIFE_PID" 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if [ "$status" -ne 0 ] && [ "${KEEP_WORK:-0}" = 1 ]; then
        echo "kept $WORK" >&2
    else
        rm -rf "$WORK"
    fi
    exit "$status"
}

fail()
{
    echo "FAIL: $*" >&2
    if [ "${KEEP_WORK:-0}" = 1 ]; then
        local idx
        for idx in "$WORK"/*.idx; do
            [ -e "$idx" ] && "$SCREEN_OF_XWD" png "$idx" "${idx%.idx}.png"
        done
    fi
    if [ -s "$WORK/stderr" ]; then
        echo "--- life's standard error:" >&2
        cat "$WORK/stderr" >&2
    fi
    exit 1
}

# Xvfb picks a free display number itself and writes it to the given fd.
# An X server resets when its last client leaves, and refuses connections
# while it does: -noreset keeps it up, so that a client connecting just as a
# short-lived one (xdotool, xprop) goes is never turned away.
start_xvfb()
{
    local screen=${1:-1280x1024x24}
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    unset WAYLAND_DISPLAY
}

start_life()
{
    LIFE_STATUS=""
    (cd "$WORK" && exec "$LIFE" "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
    LIFE_PID=$!
}

# Ready once the arrow shows: the program is in its loop, reading the mouse.
open_window()
{
    start_xvfb
    start_life "$@"
    find_window
    read_geometry
    rest opened
}

# The title changes as the program runs; the class is the program's name.
find_window()
{
    WINDOW=""
    wait_until 10 eval 'WINDOW=$(xdotool search --onlyvisible --class "^life\$" 2>/dev/null | head -n1)
        [ -n "$WINDOW" ]' || fail "no visible window of class life within 10 s"
    # Mapped is not ready: a press sent before the program has shown its
    # screen is sometimes never delivered to it. Its first frame has the
    # light grey screen left of the view.
    read_geometry
    wait_until 10 first_frame_shown || fail "the window did not show the program's screen within 10 s"
}

first_frame_shown()
{
    xwd -id "$WINDOW" -silent >"$WORK/first-frame.xwd" 2>/dev/null &&
        "$SCREEN_OF_XWD" convert "$WORK/first-frame.xwd" "$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H" \
            "$WORK/first-frame.idx" 2>/dev/null &&
        [ "$(pixel first-frame 20 250)" = 7 ]
}

window_title()
{
    LC_ALL=C.UTF-8 xdotool getwindowname "$WINDOW"
}

# The same placement as the program's: the largest whole scale that fits,
# centred; shrunk to fit, keeping 4:3, when the window is smaller than 640 x 480.
read_geometry()
{
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
    local sx=$((WIN_W / 640)) sy=$((WIN_H / 480))
    local s=$((sx < sy ? sx : sy))
    if [ "$s" -ge 1 ]; then
        PIC_W=$((640 * s)) PIC_H=$((480 * s))
    elif [ $((WIN_W * 480)) -le $((WIN_H * 640)) ]; then
        PIC_W=$WIN_W PIC_H=$((WIN_W * 480 / 640))
    else
        PIC_H=$WIN_H PIC_W=$((WIN_H * 640 / 480))
    fi
    PIC_X=$(((WIN_W - PIC_W) / 2)) PIC_Y=$(((WIN_H - PIC_H) / 2))
}

# Root window coordinates of the centre of screen pixel (x, y).
root_of()
{
    echo $((WIN_X + PIC_X + (2 * $1 + 1) * PIC_W / 1280)) $((WIN_Y + PIC_Y + (2 * $2 + 1) * PIC_H / 960))
}

# The X server delivers the pointer's moves, presses and releases in the order
# they are sent, and the program's input queue keeps that order, so nothing
# need wait between them; what is drawn is waited for where it is looked at.
move_to()
{
    xdotool mousemove $(root_of "$1" "$2")
}

click()
{
    local button=${3:-1} ms=${4:-30}
    move_to "$1" "$2"
    xdotool mousedown "$button"
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    xdotool mouseup "$button"
}

stop_with_chord()
{
    move_to 550 15
    xdotool keydown ctrl keydown alt
    sleep 0.05
    xdotool mousedown 2
    sleep 0.05
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    xdotool mouseup 2
    sleep 0.05
    xdotool keyup alt keyup ctrl
    move_to 620 300
}

screenshot()
{
    [ -x "$SCREEN_OF_XWD" ] || fail "no screenshot tool at $SCREEN_OF_XWD (the build makes screen_of_xwd)"
    xwd -id "$WINDOW" -silent >"$WORK/$1.xwd" || fail "xwd could not read the window"
    "$SCREEN_OF_XWD" convert "$WORK/$1.xwd" "$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H" "$WORK/$1.idx"
}

screenshot_when()
{
    SHOT_NAME=$1
    shift
    wait_until 5 eval 'screenshot "$SHOT_NAME" && { '"$*"'; }'
}

# The arrow's tip is black on the light grey right of the panel. The resting
# place alternates between two points, so that a picture from before the move
# never shows the arrow where it is looked for.
REST_Y=240
rest()
{
    REST_Y=$((REST_Y == 240 ? 300 : 240))
    move_to 620 "$REST_Y"
    screenshot_when "$1" '[ "$(pixel "$SHOT_NAME" 620 "$REST_Y")" = 0 ]' ||
        fail "the arrow did not come to rest at 620,$REST_Y within 5 s"
}

pixel()
{
    od -An -tu1 -j $(($3 * 640 + $2)) -N1 "$WORK/$1.idx" | tr -d ' '
}

expect_pixel()
{
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$5: screen pixel $2,$3 of $1 is $got, not $4"
}

count_colour()
{
    "$SCREEN_OF_XWD" count "$WORK/$1.idx" "$2" "$3" "$4" "$5" "$6"
}

border_lit()
{
    "$SCREEN_OF_XWD" border "$WORK/$1.xwd" "$2" "$3" "$4" "$5"
}

wait_until()
{
    local seconds=$1 i
    shift
    for i in $(seq $((seconds * 50))); do
        "$@" && return 0
        sleep 0.02
    done
    return 1
}

cpu_ns()
{
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        total=$((total + $(cut -d' ' -f1 "$t")))
    done
    echo "$total"
}

close_window()
{
    python3 "$WINDOW_LIB_DIR/close_window.py" "$WINDOW" || fail "could not ask the window to close"
}

# Ended once gone or a zombie (kill -0 still reaches a zombie).
life_has_ended()
{
    local state
    state=$(cut -d' ' -f3 "/proc/$LIFE_PID/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}

wait_life_end()
{
    local seconds=${1:-5}
    LIFE_STATUS=""
    wait_until "$seconds" life_has_ended || return 0
    wait "$LIFE_PID"
    LIFE_STATUS=$?
    LIFE_PID=""
}
