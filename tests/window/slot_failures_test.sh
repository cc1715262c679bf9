# A save or load that goes wrong says why, on standard error and in the
# window's title, through the real conditions: a full disk (a small tmpfs),
# a read-only folder for an unprivileged user, a directory at the slot's
# path, a slot never saved, a short slot (which still loads), the folder gone.
set -u
. "$(dirname "$0")/lib.sh"
window_test_begin "$@"
start_xvfb 1280x1024x24
chmod 755 "$WORK"
mkdir -m 755 "$WORK/bin"
cp "$LIFE" "$WORK/bin/life"  # where any user may run it
LIFE=$WORK/bin/life

# Runs COMMAND... (the program, perhaps under another user or namespace).
start_as()
{
    LIFE_STATUS=""
    (cd "$WORK" && exec "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
    LIFE_PID=$!
    find_window
    read_geometry
    rest started  # drawn and reading the mouse
}

# Save or Load on field N (1..10), as the user clicks it.
command_on_field()
{
    if [ "$1" = save ]; then click 550 80; else click 550 112; fi
    rest dialog
    click 150 $((55 + 32 * ($2 - 1)))
}

# The title shows MESSAGE, and standard error has it once, with the path.
expect_said()
{
    local message=$1
    wait_until 5 eval 'window_title | grep -qF -- "$message"' ||
        fail "the title does not say \"$message\": $(window_title)"
    [ "$(grep -cF -- "life: $message (" "$WORK/stderr")" = 1 ] ||
        fail "standard error does not say \"$message\" once: $(cat "$WORK/stderr")"
}

end_life()
{
    kill -TERM "$LIFE_PID"
    wait_life_end 5
}

# A directory at the slot's path, a slot never saved, a short slot, the folder gone.
SLOTS=$WORK/slots
mkdir -p "$SLOTS/save2.dat"
head -c 151 /dev/zero >"$SLOTS/save3.dat"
start_as "$LIFE" --dir "$SLOTS"
command_on_field save 3
expect_said "Не удалось сохранить поле 3: на месте файла save2.dat папка"
command_on_field load 3
expect_said "Не удалось загрузить поле 3: на месте файла save2.dat папка"
command_on_field load 2
expect_said "Не удалось загрузить поле 2: файла save1.dat нет"
command_on_field load 4
expect_said "Поле 4: в файле save3.dat только 151 байт из 10 000, загружено, что было"
rm -rf "$SLOTS"
command_on_field save 1
expect_said "Не удалось сохранить поле 1: нет папки $SLOTS"
end_life

# A folder the user may read but not write, and a slot there only its owner may read.
RO=$WORK/read-only
mkdir -m 755 "$RO"
head -c 10000 /dev/zero >"$RO/save4.dat"
chmod 600 "$RO/save4.dat"
export XDG_CONFIG_HOME=$WORK/other-config
mkdir -m 777 "$XDG_CONFIG_HOME"
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv is not installed"
    start_as setpriv --reuid=65534 --regid=65534 --clear-groups "$LIFE" --dir "$RO"
else
    chmod 555 "$RO"
    chmod 000 "$RO/save4.dat"
    start_as "$LIFE" --dir "$RO"
fi
command_on_field save 1
expect_said "Не удалось сохранить поле 1: нет прав доступа"
command_on_field load 5
expect_said "Не удалось загрузить поле 5: нет прав доступа"
end_life
chmod -R u+rwx "$RO" 2>/dev/null

# A full disk: a 16 kB tmpfs filled up, mounted in a namespace of the
# program's own so that no privilege is needed.
FULL=$WORK/full
mkdir "$FULL"
if unshare -rm true 2>/dev/null; then
    start_as unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs "$1" &&
        { dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null; exec "$2" --dir "$1"; }' sh "$FULL" "$LIFE"
    command_on_field save 2
    expect_said "Не удалось сохранить поле 2: нет места на устройстве"
    end_life
else
    echo "skipped the full disk: this system gives no user namespaces (unshare -rm)"
fi
echo "ok"
