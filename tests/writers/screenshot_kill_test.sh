# A screenshot killed at any moment leaves no file or a whole PNG under its
# name: a child takes screenshots in a loop and is killed with SIGKILL at a
# random moment, 20 times; every picture left must decode. What the kills
# left (temporary files) is removed by the next screenshot in the folder
# once it is old enough to be no write under way.
# Usage: screenshot_kill_test.sh LIFE_SLOT WRITE_PROBE
set -u
PROBE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SHOTS=$WORK/shots
mkdir "$SHOTS"
for round in $(seq 20); do
    "$PROBE" screenshots "$SHOTS" >"$WORK/ready" 2>/dev/null &
    pid=$!
    # The random moment counts from the end of the first screenshot, so that
    # a slow start (a sanitizer build, a loaded machine) cannot use it up.
    for _ in $(seq 200); do [ -s "$WORK/ready" ] && break; sleep 0.05; done
    sleep "0.$(printf '%03d' $((20 + RANDOM % 180)))"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
done
pictures=$(find "$SHOTS" -name 'life-*.png' | wc -l)
[ "$pictures" -gt 0 ] || { echo "FAIL: no screenshot was taken"; exit 1; }
find "$SHOTS" -name 'life-*.png' -print0 | xargs -0 python3 "$HERE/png_whole.py" ||
    { echo "FAIL: a screenshot left by a kill is not whole"; exit 1; }
left=$(find "$SHOTS" -name '*.tmp' | wc -l)
echo "$pictures screenshots, all whole; $left temporary files left by the kills"
# Past the age at which a temporary file is no write under way.
find "$SHOTS" -name '*.tmp' -exec touch -d '1 minute ago' {} +
"$PROBE" screenshot "$SHOTS" 2>/dev/null || { echo "FAIL: the next screenshot failed"; exit 1; }
after=$(find "$SHOTS" -name '*.tmp' | wc -l)
[ "$after" = 0 ] || { echo "FAIL: the next screenshot left $after of them"; exit 1; }
echo "ok"
