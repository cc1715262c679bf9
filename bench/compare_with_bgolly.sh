#!/usr/bin/env bash
# Puts the generation procedures beside bgolly (the golly package's batch
# program, QuickLife algorithm) on the same 35 % soup and the same glider as a
# 100 x 100 torus (rule B3/S23:T100,100), all measured in this one run, and
# prints the time per generation of each and bgolly's time over ours.
#
# Ours come from the engine benchmark (median of five repetitions):
#   soup      the soup restored before every generation: the dense field each time
#   soup_run  1,000 generations from the soup, as it thins out: bgolly's workload
#   glider    the glider, on and on
# bgolly's time per generation is the wall time of a long run less that of a
# short one (start-up and loading cancel out), median of five.
#
# Usage: bench/compare_with_bgolly.sh [path of engine_bench]
#        (default: build/bench/engine_bench under the repository)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$here/build/bench/engine_bench}
if ! command -v bgolly >/dev/null; then
  echo "bgolly not found; it is in the golly package: apt-get install golly" >&2
  exit 1
fi
if [ ! -x "$bench" ]; then
  echo "no benchmark program at $bench; build first (tools/setup.sh test)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ours; the benchmark also writes soup.rle and glider.rle into $work.
ENGINE_BENCH_PATTERNS=$work "$bench" \
  --benchmark_filter='^generation/.*/(glider|soup|soup_run)$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); print name, $3 }' \
  >"$work/ours"
for f in soup.rle glider.rle; do
  [ -s "$work/$f" ] || { echo "the benchmark wrote no $f" >&2; exit 1; }
done

now_ns() { date +%s%N; }
run_bgolly() { bgolly -a QuickLife -q -q -m "$2" "$1" >/dev/null 2>&1; }

# bgolly_ns_per_generation FILE LONG: median over five of
# (time of LONG generations - time of 10) / (LONG - 10).
bgolly_ns_per_generation() {
  local file=$1 long=$2 short=10 i t0 t1 t2
  for i in 1 2 3 4 5; do
    t0=$(now_ns); run_bgolly "$file" "$short"
    t1=$(now_ns); run_bgolly "$file" "$long"
    t2=$(now_ns)
    echo $(( ((t2 - t1) - (t1 - t0)) / (long - short) ))
  done | sort -n | sed -n 3p
}

bgolly_soup=$(bgolly_ns_per_generation "$work/soup.rle" 4000)
bgolly_glider=$(bgolly_ns_per_generation "$work/glider.rle" 60000)

awk -v soup="$bgolly_soup" -v glider="$bgolly_glider" '
  { split($1, part, "/"); ns[part[2] "/" part[3]] = $2 }
  END {
    printf "bgolly QuickLife: soup %.0f ns per generation, glider %.0f ns\n\n", soup, glider
    printf "%-22s %12s %12s %12s %9s %9s %9s\n", "ns per generation", "soup", "soup_run", "glider", \
           "x soup", "x run", "x glider"
    n = split("step_one_race step_one_race_turbo step_two_races step_two_races_turbo", procs, " ")
    met = 1
    for (i = 1; i <= n; ++i) {
      p = procs[i]
      s = ns[p "/soup"]; r = ns[p "/soup_run"]; g = ns[p "/glider"]
      printf "%-22s %12.0f %12.0f %12.0f %8.1fx %8.1fx %8.1fx\n", p, s, r, g, soup / s, soup / r, glider / g
      if (soup / s < 3 || soup / r < 3) met = 0
      if (p ~ /turbo/ && glider / g < 1) met = 0
    }
    printf "\nx: bgolly time over ours. Goal: every procedure at least 3x on the soup (both ways),\n"
    printf "the turbo procedures at least 1x on the glider: %s\n", met ? "met" : "NOT met"
  }' "$work/ours"
