#!/usr/bin/env bash
# Soups a second of `life-slot census`: first on one job against a census
# on the floor kernel (bench/census_floor: the same soups, outcomes and
# lines, on a bit-state kernel with nothing but the step and the repeat
# search), then against the number of jobs.
#
# Against the floor: the two run in turns, REPEAT times each on the same
# soups, and the best of each is kept; their lines must be the same, byte
# for byte, or the bench fails. Prints both rates, the outcomes both found,
# and ours as a share of the floor's (the goal: at least 0.8). Pin it to one
# processor for these figures (taskset -c N bench/census_bench.sh ...): our
# census's one job is a worker process beside the one that writes the
# lines, and they share it.
#
# Against the jobs: each count of jobs run REPEAT times on soups of 1,000
# generations (period detection included, as a census always runs), the
# soups in proportion to the jobs so that each run takes about the same
# time. Prints the median, the lowest and the highest of the repeats, the
# speed-up over one job, and the soups per second of processor time the
# census used (its user and system time, the workers' included): on a
# machine shared with other work the wall-clock figures tell how much of
# the machine the census got, this last one whether its processes slowed
# one another down (it stays flat when they scale linearly).
#
# Usage: bench/census_bench.sh [BUILD] [MOST_JOBS] [REPEAT] [SWITCHES...]
#   (default: build/ under the repository, all processors, 3, one race Turbo;
#   MOST_JOBS 0 measures only against the floor)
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

# The rate a census printed ("N soups in S s: R a second ...").
rate_of() { awk '{ print $6 }' "$1"; }
# The outcomes of a census's lines, counted.
outcomes_of() { awk -F, 'NR > 1 { n[$2]++ } END { printf "empty %d, periodic %d, running %d", n["empty"], n["periodic"], n["running"] }' "$1"; }

floor=$build/bench/census_floor
if [ ! -x "$floor" ]; then
  echo "no $floor: no census on the floor kernel (a build with the benchmarks makes it)"
elif ! "$floor" --soups 0 2>floor_err; then
  echo "no census on the floor kernel here: $(cat floor_err)"
else
  echo "One job against the census on the floor kernel, $per_job soups of 1,000 generations $*:"
  echo "soups a second, best of $repeat, the two in turns"
  best_ours=0 best_floor=0
  for _ in $(seq 1 "$repeat"); do
    "$slot_tool" census --soups "$per_job" --generations 1000 --jobs 1 "$@" -o ours.csv >/dev/null 2>t
    best_ours=$(awk -v a="$best_ours" -v b="$(rate_of t)" 'BEGIN { print (b > a ? b : a) }')
    "$floor" --soups "$per_job" --generations 1000 "$@" -o floor.csv 2>t
    best_floor=$(awk -v a="$best_floor" -v b="$(rate_of t)" 'BEGIN { print (b > a ? b : a) }')
    if ! cmp -s ours.csv floor.csv; then
      echo "FAILED: the floor census's lines differ from life-slot census's:" >&2
      diff ours.csv floor.csv | head -n 10 >&2
      exit 1
    fi
  done
  printf '  %-28s %8d   %s\n' "life-slot census --jobs 1" "$best_ours" "$(outcomes_of ours.csv)"
  printf '  %-28s %8d   %s\n' "floor census" "$best_floor" "$(outcomes_of floor.csv)"
  echo "  the same lines; ours $(awk -v a="$best_ours" -v b="$best_floor" 'BEGIN { printf "%.2f", a / b }')x the floor's (goal: at least 0.8x)"
fi
[ "$most" -gt 0 ] || exit 0
echo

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
