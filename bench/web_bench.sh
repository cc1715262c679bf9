#!/usr/bin/env bash
# Figures of the page beside the real window, in one run: what a visitor
# downloads (raw and gzipped), navigation to the first frame, generations per
# second at pace max on the engine benchmark's soup in headless Chromium and
# in the real window under Xvfb with the page's share of the window's for
# each rule setting, the page's engine under node, and the browser's CPU
# while the page is idle and while it is hidden during a run.
# Usage: bench/web_bench.sh [SECONDS]   (after tools/setup.sh test)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/life-web-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/soup_slot.py" "$work/soup.dat"
node "$here/bench/web_bench.mjs" "$here/build-web/page" "$work/soup.dat" "$seconds" | tee "$work/page.txt"
echo "the real window under Xvfb, pace max:"
bash "$here/bench/window_run_rate.sh" "$here/build/life" "$seconds" | tee "$work/window.txt"
echo "the page's generations a second against the window's, pace max:"
# The lines "TURBO TWO_RACES RATE ..." of both, matched by their settings.
awk 'FNR == 1 { file++ }
     $1 ~ /^[01]$/ && $2 ~ /^[01]$/ && $3 ~ /^[0-9]+$/ { rate[file, $1 " " $2] = $3 }
     END {
       printf "%-8s %-10s %8s\n", "turbo", "two_races", "page/window"
       split("1 0,0 0,1 1,0 1", keys, ",")
       for (k = 1; k <= 4; k++) {
         split(keys[k], s, " ")
         if (rate[2, keys[k]] > 0) printf "%-8s %-10s %8.2f\n", s[1], s[2], rate[1, keys[k]] / rate[2, keys[k]]
       }
     }' "$work/page.txt" "$work/window.txt"
node "$here/build-web/bench/web_bench_kernel.js"
