#!/usr/bin/env bash
# Builds the page (web/index.html with the program compiled to WebAssembly by
# Debian's emscripten) into build-web/page and serves it on 127.0.0.1.
# Usage: tools/web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8000
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,4s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "tools/web.sh: unknown option '$1'" >&2; sed -n '4s/^# //p' "$0" >&2; exit 2 ;;
  esac
done
tools/setup.sh web
[ "$serve" = 1 ] || exit 0
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec python3 tools/serve_page.py build-web/page "$port"
