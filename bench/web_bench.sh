#!/usr/bin/env bash
# Figures of the page beside the real window, in one run: what a visitor
# downloads (raw and gzipped), navigation to the first frame, generations per
# second at pace max on the engine benchmark's soup in headless Chromium and
# in the real window under Xvfb, and the browser's CPU while the page is idle.
# Usage: bench/web_bench.sh [SECONDS]   (after tools/setup.sh test)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/life-web-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/soup_slot.py" "$work/soup.dat"
node "$here/bench/web_bench.mjs" "$here/build-web/page" "$work/soup.dat" "$seconds"
echo "the real window under Xvfb, pace max:"
bash "$here/bench/window_run_rate.sh" "$here/build/life" "$seconds"
