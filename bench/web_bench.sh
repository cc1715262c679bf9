#!/usr/bin/env bash
# Figures of the page beside the real window, in one run: what a visitor
# downloads (raw and gzipped), navigation to the first frame, generations per
# second at pace max on the engine benchmark's soup in headless Chromium and
# in the real window under Xvfb, the page's share of the window's for each
# rule setting, the page's engine under node, and the browser's CPU while
# the page is idle and while it is hidden during a run.
# The page and the window take turns, ROUNDS times (3 when not given): on a
# shared machine the load changes from one minute to the next, and the
# share is that of the medians.
# Usage: bench/web_bench.sh [SECONDS] [ROUNDS]   (after tools/setup.sh test)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3}
rounds=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/life-web-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/soup_slot.py" "$work/soup.dat"
for round in $(seq "$rounds"); do
    if [ "$round" = 1 ]; then
        node "$here/bench/web_bench.mjs" "$here/build-web/page" "$work/soup.dat" "$seconds" | tee "$work/page.$round"
    else
        echo "round $round:"
        node "$here/bench/web_bench.mjs" "$here/build-web/page" "$work/soup.dat" "$seconds" rates | tee "$work/page.$round"
    fi
    echo "the real window under Xvfb, pace max:"
    bash "$here/bench/window_run_rate.sh" "$here/build/life" "$seconds" | tee "$work/window.$round"
done
echo "the page's generations a second against the window's, pace max, medians of $rounds rounds:"
# The lines "TURBO TWO_RACES RATE ..." of every round, matched by their settings.
for f in "$work"/page.*; do sed 's/^/page /' "$f"; done >"$work/all"
for f in "$work"/window.*; do sed 's/^/window /' "$f"; done >>"$work/all"
awk '$2 ~ /^[01]$/ && $3 ~ /^[01]$/ && $4 ~ /^[0-9]+$/ { print $1, $2, $3, $4 }' "$work/all" |
    sort -k1,1 -k2,3 -k4,4n | awk '
    { key = $1 " " $2 " " $3; rates[key, ++n[key]] = $4 }
    END {
      printf "%-8s %-10s %12s %12s %8s\n", "turbo", "two_races", "page", "window", "share"
      split("1 0,0 0,1 1,0 1", settings, ",")
      for (k = 1; k <= 4; k++) {
        p = "page " settings[k]; w = "window " settings[k]
        if (!n[p] || !n[w]) continue
        mp = rates[p, int((n[p] + 1) / 2)]; mw = rates[w, int((n[w] + 1) / 2)]
        split(settings[k], s, " ")
        printf "%-8s %-10s %12d %12d %8.2f\n", s[1], s[2], mp, mw, mp / mw
      }
    }'
node "$here/build-web/bench/web_bench_kernel.js"
