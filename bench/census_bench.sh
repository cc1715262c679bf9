#!/usr/bin/env bash
# Soups a second of `life-slot census` against the number of jobs: each
# count of jobs run REPEAT times on soups of 1,000 generations (period
# detection included, as a census always runs), the soups in proportion to
# the jobs so that each run takes about the same time. Prints the median,
# the lowest and the highest of the repeats, and the speed-up over one job.
# On a machine shared with other work, repeat and compare the spread.
#
# Usage: bench/census_bench.sh [BUILD] [MOST_JOBS] [REPEAT] [SWITCHES...]
#   (default: build/ under the repository, all processors, 3, one race Turbo)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
most=${2:-$(nproc)}
repeat=${3:-3}
shift $(( $# > 3 ? 3 : $# ))
slot_tool=$build/life-slot
[ -x "$slot_tool" ] || { echo "no $slot_tool; build first (tools/setup.sh run)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Soups one job does in about a second, from a short run.
"$slot_tool" census --soups 100 --generations 1000 --jobs 1 "$@" >/dev/null 2>t
per_job=$(awk '{ printf "%d", $6 }' t)
per_job=$(( per_job < 50 ? 50 : per_job ))

echo "life-slot census --generations 1000 $*: soups a second (median of $repeat, lowest, highest)"
printf '%5s %10s %10s %10s %9s\n' jobs median lowest highest speed-up
one=""
for jobs in $(seq 1 "$most"); do
  rates=()
  for _ in $(seq 1 "$repeat"); do
    "$slot_tool" census --soups $(( per_job * jobs )) --generations 1000 --jobs "$jobs" "$@" >/dev/null 2>t
    rates+=("$(awk '{ print $6 }' t)")
  done
  sorted=$(printf '%s\n' "${rates[@]}" | sort -n)
  median=$(echo "$sorted" | awk -v n="$repeat" 'NR == int((n + 1) / 2)')
  lowest=$(echo "$sorted" | head -n 1)
  highest=$(echo "$sorted" | tail -n 1)
  one=${one:-$median}
  printf '%5d %10d %10d %10d %8.2fx\n' "$jobs" "$median" "$lowest" "$highest" "$(awk -v a="$median" -v b="$one" 'BEGIN { print a / b }')"
done
