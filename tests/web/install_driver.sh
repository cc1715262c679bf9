#!/usr/bin/env bash
# The browser tests' driver (puppeteer-core and what it needs) in
# tests/web/node_modules, at the versions package-lock.json records:
# installed again only when that file changed since the last install, so a
# work tree brought up to a newer lock file drives the browsers with the
# driver the tests were written for. Run by tools/setup.sh test and, before
# the page's tests, by ctest (web.driver).
set -euo pipefail
cd "$(dirname "$0")"
if ! cmp -s package-lock.json node_modules/.installed-lock; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json node_modules/.installed-lock
fi
