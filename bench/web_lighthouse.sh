#!/usr/bin/env bash
# The page's Lighthouse scores, as a phone and as a desktop see it: the
# built page (build-web/page, after tools/setup.sh test) served on
# 127.0.0.1 and audited by Lighthouse (from npm, into a scratch folder; 12.x
# runs on Node.js 20) in the local Chromium.
# Usage: bench/web_lighthouse.sh [PORT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8737}
work=$(mktemp -d "${TMPDIR:-/tmp}/life-lighthouse.XXXXXX")
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && npm init -y >/dev/null && npm install --no-audit --no-fund --loglevel=error lighthouse@12.8.2 >/dev/null)
python3 "$here/tools/serve_page.py" "$here/build-web/page" "$port" >/dev/null 2>&1 &
server=$!
sleep 1
chrome=$(command -v chromium-headless-shell || command -v chromium)
flags="--headless --disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run"
if [ "$(id -u)" -eq 0 ]; then flags="$flags --no-sandbox"; fi  # Chromium's sandbox cannot start as root
for preset in mobile desktop; do
    extra=()
    if [ "$preset" = desktop ]; then extra=(--preset=desktop); fi
    CHROME_PATH=$chrome "$work/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" "${extra[@]}" --quiet \
        --output=json --output-path="$work/$preset.json" --chrome-flags="$flags"
    node -e '
      const r = require(process.argv[1]), a = r.audits;
      console.log(process.argv[2] + ": " + Object.values(r.categories).map(c => c.title + " " + Math.round(c.score * 100)).join(", ") +
                  "  (" + ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift"]
                          .map(k => a[k].title + " " + a[k].displayValue).join(", ") + ")");' "$work/$preset.json" "$preset"
done
