# Every writer against every kind of thing at the name it writes: a regular
# file, a 0600 file, a symbolic link, a FIFO, a character device, a full disk
# and a missing folder, each written by life-slot picture, export, a slot
# save (import) and a census (its lines and its plot), by the settings at
# exit and by a screenshot. Each line of
# the table says what the writer must answer (its status and the reason in
# its message, which names the path) and what must be at the name afterwards.
# A writer that hangs (on a FIFO) is killed after 10 s and fails.
# Usage: targets_test.sh LIFE_SLOT WRITE_PROBE
set -u
SLOT_TOOL=$1
PROBE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

printf 'x = 3, y = 3\nbo$2bo$3o!\n' >"$WORK/glider.rle"
"$SLOT_TOOL" import "$WORK/glider.rle" "$WORK/input.dat" || { echo "FAIL: no input slot"; exit 1; }
SHOT=life-20261221-015500.png   # the screenshot's first name at the probe's time

# The name each writer writes in the folder.
name_of()
{
    case $1 in
    picture) echo out.png ;; export) echo out.rle ;; slot) echo out.dat ;;
    settings) echo life.conf ;; screenshot) echo "$SHOT" ;;
    census) echo out.csv ;; census_plot) echo out.png ;;
    esac
}

# Runs WRITER so that it writes OUT (a screenshot: into OUT's folder).
run_writer()
{
    case $1 in
    picture) timeout 10 "$SLOT_TOOL" picture "$WORK/input.dat" "$2" ;;
    export) timeout 10 "$SLOT_TOOL" export "$WORK/input.dat" "$2" ;;
    slot) timeout 10 "$SLOT_TOOL" import "$WORK/glider.rle" "$2" ;;
    settings) timeout 10 "$PROBE" settings "$2" ;;
    screenshot) timeout 10 "$PROBE" screenshot "$(dirname "$2")" ;;
    census) timeout 10 "$SLOT_TOOL" census --soups 50 --generations 50 -o "$2" >/dev/null ;;
    census_plot) timeout 10 "$SLOT_TOOL" census --soups 50 --generations 50 --plot "$2" >/dev/null ;;
    esac
}

# What the writer wrote at OUT is its kind of file.
written_well()
{
    case $1 in
    picture) python3 "$HERE/png_whole.py" "$2" >/dev/null ;;
    export) grep -q '^x = [0-9]*, y = [0-9]*' "$2" ;;
    slot) [ "$(stat -c %s "$2")" = 10000 ] && ! cmp -s "$2" /dev/null ;;
    settings) grep -q '^width = 1000$' "$2" && grep -qx "# old" "$2" ;;
    screenshot) python3 "$HERE/png_whole.py" "$2" >/dev/null ;;
    census) [ "$(head -1 "$2")" = index,outcome,settled,period,red,green,largest ] &&
        [ "$(wc -l <"$2")" = 51 ] ;;
    census_plot) python3 "$HERE/png_whole.py" "$2" >/dev/null ;;
    esac
}

# REASON's words in the writer's language.
reason_text()
{
    case $1:$2 in
    settings:other | screenshot:other) echo "не обычный файл" ;;
    settings:full | screenshot:full) echo "нет места на устройстве" ;;
    settings:missing | screenshot:missing) echo "нет такого файла или папки" ;;
    *:other) echo "not a regular file" ;;
    *:full) echo "No space left on device" ;;
    *:missing) echo "No such file or directory" ;;
    esac
}

# expect CASE STATUS WANTED_STATUS [REASON OUT]: the status and, for a
# failure, a message naming OUT and the reason.
expect_status()
{
    local what=$1 status=$2 wanted=$3
    if [ "$status" = 124 ]; then fail "$what: hung"; return 1; fi
    if [ "$status" != "$wanted" ]; then
        fail "$what: status $status, not $wanted: $(head -c 300 "$WORK/err")"
        return 1
    fi
    if [ $# -gt 3 ]; then
        grep -qF -- "$5" "$WORK/err" && grep -qF -- "$4" "$WORK/err" ||
            { fail "$what: the message does not name $5 and \"$4\": $(cat "$WORK/err")"; return 1; }
        [ "$(wc -l <"$WORK/err")" = 1 ] || { fail "$what: not one line: $(cat "$WORK/err")"; return 1; }
    fi
    return 0
}

leftovers() { find "$1" -maxdepth 1 -name '*.tmp' | wc -l; }

ROW=0
for writer in picture export slot settings screenshot census census_plot; do
    name=$(name_of "$writer")
    old=old  # what stands in the file before; for the settings, a line of the user's
    [ "$writer" = settings ] && old="# old"
    for target in regular private link fifo device missing full; do
        ROW=$((ROW + 1))
        D=$WORK/$ROW
        mkdir "$D"
        OUT=$D/$name
        what="$target x $writer"
        case $target in
        regular | private)
            echo "$old" >"$OUT"
            if [ "$target" = private ]; then mode=600; else mode=644; fi
            chmod "$mode" "$OUT"
            run_writer "$writer" "$OUT" 2>"$WORK/err"
            expect_status "$what" $? 0 || continue
            if [ "$writer" = screenshot ]; then
                [ "$(cat "$OUT")" = "$old" ] || fail "$what: the file at the name was replaced"
                written_well "$writer" "$D/${SHOT%.png}-2.png" || fail "$what: no whole -2 picture"
            else
                written_well "$writer" "$OUT" || fail "$what: not written: $(head -c 200 "$OUT")"
                [ "$(stat -c %a "$OUT")" = "$mode" ] || fail "$what: mode $(stat -c %a "$OUT"), not $mode"
            fi
            ;;
        link)
            echo "$old" >"$D/real"
            ln -s real "$OUT"
            run_writer "$writer" "$OUT" 2>"$WORK/err"
            expect_status "$what" $? 0 || continue
            [ -L "$OUT" ] || fail "$what: the link was replaced"
            if [ "$writer" = screenshot ]; then
                [ "$(cat "$D/real")" = "$old" ] || fail "$what: the link was followed"
                written_well "$writer" "$D/${SHOT%.png}-2.png" || fail "$what: no whole -2 picture"
            else
                written_well "$writer" "$D/real" || fail "$what: the link's file not written"
            fi
            ;;
        fifo | device)
            if [ "$target" = fifo ]; then
                mkfifo "$OUT"
            elif ! mknod "$OUT" c 1 3 2>/dev/null; then
                echo "skipped $what: mknod needs root"
                continue
            fi
            run_writer "$writer" "$OUT" 2>"$WORK/err"
            status=$?
            if [ "$writer" = screenshot ]; then
                expect_status "$what" $status 0 &&
                    { written_well "$writer" "$D/${SHOT%.png}-2.png" || fail "$what: no whole -2 picture"; }
            else
                expect_status "$what" $status 1 "$(reason_text "$writer" other)" "$OUT"
            fi
            if [ "$target" = fifo ]; then [ -p "$OUT" ]; else [ -c "$OUT" ]; fi ||
                fail "$what: the $target is gone"
            ;;
        missing)
            OUT=$D/missing/$name
            run_writer "$writer" "$OUT" 2>"$WORK/err"
            status=$?
            if [ "$writer" = settings ]; then  # the settings' folder is made
                expect_status "$what" $status 0 && { [ -f "$OUT" ] || fail "$what: no file"; }
            else
                expect_status "$what" $status 1 "$(reason_text "$writer" missing)" "$OUT"
                [ ! -e "$D/missing" ] || fail "$what: something was made"
            fi
            ;;
        full)
            # A 64 kB tmpfs filled up, mounted in a namespace of the writer's
            # own so that no privilege is needed.
            if ! unshare -rm true 2>/dev/null; then
                echo "skipped $what: this system gives no user namespaces (unshare -rm)"
                continue
            fi
            export -f run_writer
            export SLOT_TOOL PROBE WORK
            unshare -rm bash -c 'mount -t tmpfs -o size=64k tmpfs "$1" || exit 99
                echo "$4" >"$2"
                dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null
                run_writer "$3" "$2" 2>"$WORK/err"
                echo $? >"$WORK/status"
                cat "$2" >"$WORK/after"
                ls -a "$1" >"$WORK/listing"' sh "$D" "$OUT" "$writer" "$old"
            expect_status "$what" "$(cat "$WORK/status")" 1 "$(reason_text "$writer" full)" "$OUT"
            [ "$(cat "$WORK/after")" = "$old" ] || fail "$what: the old file was changed"
            [ "$(grep -cv -e '^\.\.\?$' -e '^filler$' "$WORK/listing")" = 1 ] ||
                fail "$what: left beside the file: $(tr '\n' ' ' <"$WORK/listing")"
            ;;
        esac
        [ "$(leftovers "$D")" = 0 ] || fail "$what: a temporary file is left"
        echo "$what: ok"
    done
done
[ "$FAILURES" = 0 ] || { echo "$FAILURES failures"; exit 1; }
echo "all ok"
