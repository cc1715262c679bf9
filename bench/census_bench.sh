#!/usr/bin/env bash
# Soups a second of `life-slot census` against the number of jobs: each
# count of jobs run REPEAT times on soups of 1,000 generations (period
# detection included, as a census always runs), the soups in proportion to
# the jobs so that each run takes about the same time. Prints the median,
# the lowest and the highest of the repeats, the speed-up over one job, and
# the soups per second of processor time the census used (its user and
# system time, the workers' included): on a machine shared with other work
# the wall-clock figures tell how much of the machine the census got, this
# last one whether its processes slowed one another down (it stays flat
# when they scale linearly).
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
printf '%5s %10s %10s %10s %9s %12s\n' jobs median lowest highest speed-up "per CPU-s"
one=""
for jobs in $(seq 1 "$most"); do
  rates=()
  cpu=()
  for _ in $(seq 1 "$repeat"); do
    soups=$(( per_job * jobs ))
    TIMEFORMAT='%U %S'
    { time "$slot_tool" census --soups "$soups" --generations 1000 --jobs "$jobs" "$@" >/dev/null 2>t; } 2>cpu_time
    rates+=("$(awk '{ print $6 }' t)")
    cpu+=("$(awk -v n="$soups" '{ printf "%d", n / ($1 + $2) }' cpu_time)")
  done
  sorted=$(printf '%s\n' "${rates[@]}" | sort -n)
  median=$(echo "$sorted" | awk -v n="$repeat" 'NR == int((n + 1) / 2)')
  lowest=$(echo "$sorted" | head -n 1)
  highest=$(echo "$sorted" | tail -n 1)
  per_cpu=$(printf '%s\n' "${cpu[@]}" | sort -n | awk -v n="$repeat" 'NR == int((n + 1) / 2)')
  one=${one:-$median}
  printf '%5d %10d %10d %10d %8.2fx %12d\n' "$jobs" "$median" "$lowest" "$highest" \
    "$(awk -v a="$median" -v b="$one" 'BEGIN { print a / b }')" "$per_cpu"
done
