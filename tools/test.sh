#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the unit and headless tests,
# the tests of the real window under Xvfb, the tests of the page in headless
# Chromium, the Debian package built and checked (tests/package), and the unit and headless tests once more under AddressSanitizer
# and UndefinedBehaviorSanitizer, then everything built once more by clang
# with warnings as errors (it warns where GCC does not), then each fuzz
# target for a few seconds (tools/fuzz.sh).
# Usage: tools/test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" test
jobs=$(nproc 2>/dev/null || echo 2)
status=0
(cd "$here/build" && ctest --output-on-failure --no-tests=error -j"$jobs") || status=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$here/build-sanitize" && ctest --output-on-failure --no-tests=error -j"$jobs") || status=1
cmake -S "$here" -B "$here/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DLIFE_WERROR=ON >/dev/null
cmake --build "$here/build-clang" -j"$jobs" >/dev/null || { echo "clang build: FAILED" >&2; status=1; }
"$here/tools/fuzz.sh" || status=1
exit $status
