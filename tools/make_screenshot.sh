#!/usr/bin/env bash
# Draws desktop/screenshot-start.png, the software centres' screenshot
# (desktop/org.example.life.metainfo.xml): the program's screen, drawn by
# its own code through `life-slot picture`, with a glider gun that has
# fired five gliders. The package test draws it again and compares, so a
# change of the screen asks for this to be run again.
# Usage: tools/make_screenshot.sh [LIFE_SLOT] [OUT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
slot_tool=${1:-$here/build/life-slot}
out=${2:-$here/desktop/screenshot-start.png}
[ -x "$slot_tool" ] || { echo "no life-slot at $slot_tool (tools/setup.sh run builds it)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/life-screenshot.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$slot_tool" import - "$work/gun.dat" --at 4,4 >/dev/null <<'RLE'
#N Gosper glider gun
x = 36, y = 9, rule = B3/S23
24bo11b$22bobo11b$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o14b$2o8b
o3bob2o4bobo11b$10bo5bo7bo11b$11bo3bo20b$12b2o22b!
RLE
"$slot_tool" run "$work/gun.dat" -n 150 -o "$work/fired.dat" >/dev/null
"$slot_tool" picture "$work/fired.dat" "$out"
