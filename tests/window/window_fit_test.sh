# The window always fits the desktop: on a 1600 x 1200 screen, --scale 3
# (1920 x 1440) says in one line that it does not fit and opens at scale 2,
# inside the screen; what is kept at exit is the size it had, so a plain
# start afterwards opens inside the screen too. Settings the window cannot
# have (width = 16385, width = 1) still open a window, inside the screen and
# at least 640 x 480, and the user's own lines in the file stay.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
start_xvfb 1600x1200x24
CONF=$XDG_CONFIG_HOME/life/life.conf

# The window lies inside the 1600 x 1200 screen and is WxH (when given).
expect_inside()
{
    local what=$1 want=${2:-}
    [ "$WIN_X" -ge 0 ] && [ "$WIN_Y" -ge 0 ] &&
        [ $((WIN_X + WIN_W)) -le 1600 ] && [ $((WIN_Y + WIN_H)) -le 1200 ] ||
        fail "$what: the window ${WIN_W}x$WIN_H at ($WIN_X, $WIN_Y) is not inside the screen"
    [ "$WIN_W" -ge 640 ] && [ "$WIN_H" -ge 480 ] || fail "$what: the window is ${WIN_W}x$WIN_H"
    [ -z "$want" ] || [ "${WIN_W}x$WIN_H" = "$want" ] || fail "$what: the window is ${WIN_W}x$WIN_H, not $want"
    echo "$what: ${WIN_W}x$WIN_H at ($WIN_X, $WIN_Y)"
}

end_by_close()
{
    close_window
    wait_life_end 5
    [ "$LIFE_STATUS" = 0 ] || fail "$1: life ended with status '$LIFE_STATUS'"
}

start_life --scale 3
find_window
read_geometry
expect_inside "--scale 3" 1280x960
[ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q -- '--scale 3: .*1600 × 1200.* 2$' "$WORK/stderr" ||
    fail "--scale 3 does not say once that it does not fit: $(cat "$WORK/stderr")"
end_by_close "--scale 3"
grep -qx 'width = 1280' "$CONF" && grep -qx 'height = 960' "$CONF" ||
    fail "the size kept is not the one the window had: $(cat "$CONF")"

start_life
find_window
read_geometry
expect_inside "a plain start after it" 1280x960
end_by_close "a plain start"

# A user who once asked for too much: a saved size larger than the desktop.
printf '# mine\nwidth = 1920\nheight = 1440\ncolour = red\n' >"$CONF"
start_life --scale auto
find_window
read_geometry
expect_inside "a saved 1920 x 1440 with --scale auto" 1280x960
end_by_close "a saved 1920 x 1440"
head -n 1 "$CONF" | grep -qx '# mine' && grep -qx 'colour = red' "$CONF" ||
    fail "the user's lines are gone: $(cat "$CONF")"

for sizes in "16385 600" "1 1"; do
    set -- $sizes
    printf 'width = %s\nheight = %s\n' "$1" "$2" >"$CONF"
    start_life
    find_window
    read_geometry
    expect_inside "width = $1, height = $2"
    grep -q "width = $1 " "$WORK/stderr" || fail "width = $1 is not warned of: $(cat "$WORK/stderr")"
    end_by_close "width = $1"
done
# Files the program cannot understand as a whole: a window opens, they are
# said to be left as they are, once, and the exit leaves them so.
rm -f "$CONF"
mkfifo "$CONF"
head -c 71680 /dev/zero | tr '\0' '#' >"$WORK/large.conf"
printf 'width = 800\n\0\1\2' >"$WORK/binary.conf"
for kind in fifo large binary; do
    if [ "$kind" != fifo ]; then rm -f "$CONF"; cp "$WORK/$kind.conf" "$CONF"; fi
    start_life
    find_window
    read_geometry
    expect_inside "a settings file that is $kind"
    end_by_close "a settings file that is $kind"
    [ "$(grep -c 'оставлен как есть' "$WORK/stderr")" = 1 ] ||
        fail "$kind: not said once that it is left alone: $(cat "$WORK/stderr")"
    if [ "$kind" = fifo ]; then
        [ -p "$CONF" ] || fail "the FIFO became something else"
    else
        cmp -s "$CONF" "$WORK/$kind.conf" || fail "the $kind settings file was changed"
    fi
done
echo "ok"
