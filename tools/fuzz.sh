#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each for a bounded time, starting from its seeds in fuzz/corpus/NAME/.
# Fails when a target crashes, hangs, leaks or trips a sanitizer; the input
# that did it is kept in build-fuzz/crashes/ and named in the output.
# Usage: tools/fuzz.sh [--seconds N] [NAME ...]   (default: 5 seconds, every target)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=5
if [ "${1:-}" = --seconds ]; then
  seconds=$2
  shift 2
fi

build="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIFE_FUZZ=ON -DLIFE_WINDOW=OFF -DLIFE_BENCH=OFF -DLIFE_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

if [ $# -eq 0 ]; then
  for src in "$here"/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    set -- "$@" "$name"
  done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
crashes="$build/crashes"
mkdir -p "$crashes"
status=0
for name in "$@"; do
  program="$build/fuzz/${name}_fuzz"
  seeds="$here/fuzz/corpus/$name"
  if [ ! -x "$program" ] || [ ! -d "$seeds" ]; then
    echo "fuzz $name: no program $program or no seeds in fuzz/corpus/$name" >&2
    status=1
    continue
  fi
  # New inputs go into a scratch folder, the seeds in the checkout stay as they are.
  work=$(mktemp -d)
  log="$build/$name.log"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/$name-" -print_final_stats=1 "$work" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1)
    echo "fuzz $name: ok, $runs runs in ${seconds} s, $cov, $ft"
  else
    echo "fuzz $name: FAILED (log below; the input is kept in $crashes/)" >&2
    tail -40 "$log" >&2
    status=1
  fi
  rm -rf "$work"
done
exit $status
