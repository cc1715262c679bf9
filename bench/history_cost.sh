#!/usr/bin/env bash
# What recording each generation in the history and looking for a repeat
# costs a run at pace max, measured in turns with the same program without
# the history (bench/timeline_off.cpp in the timeline's place):
#   1. the headless run loop (bench/run_loop_bench against
#      bench/run_loop_no_history_bench), us a generation, median of ROUNDS:
#      runs of 2,000 generations from the soup (run_loop, most of them before
#      it settles) and of 100,000 (run_loop_long, most of them round its cycle);
#   2. the history alone beside the bare generations in bits, in turns
#      within one process (bench/history_bench), from the soup (2,000
#      generations, most of them before it settles) and on (100,000, most of
#      them round its cycle), and the history's memory;
#   3. the real window under Xvfb (bench/window_run_rate.sh with build/life
#      against build/bench/without_history/life), generations a second,
#      median of ROUNDS.
# The machine's load average is printed at the start and the end; on a
# shared machine the times wander, the turns keep the two sides comparable.
# Usage: bench/history_cost.sh [BUILD_DIR] [ROUNDS] [WINDOW_SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
rounds=${2:-5}
seconds=${3:-3}
for program in bench/run_loop_bench bench/run_loop_no_history_bench bench/history_bench life bench/without_history/life; do
  [ -x "$build/$program" ] || { echo "no $build/$program; build first (tools/setup.sh test)" >&2; exit 1; }
done
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "Load average at the start: $(load) ($(nproc) processors)"

# median over the values of each key: lines "KEY VALUE"
medians() {
  sort -k1,1 -k2,2g | awk '{ v[$1, ++n[$1]] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++m] = $1 } }
    END { for (i = 1; i <= m; ++i) { k = order[i]; print k, v[k, int((n[k] + 1) / 2)] } }'
}

echo
echo "1. The headless run loop at 1:1, pace max, from the soup (us a generation, median of $rounds)"
for _ in $(seq "$rounds"); do
  for side in without with; do
    program=$build/bench/run_loop_bench
    [ "$side" = without ] && program=$build/bench/run_loop_no_history_bench
    "$program" --benchmark_filter='^run_loop(_long)?/.*/pace:0/empty:0' --benchmark_min_time=0.5 2>/dev/null |
      awk -v s="$side" '/^run_loop/ { v = $NF; sub("us_per_generation=", "", v); print s "|" $1, v }'
  done
done | medians | awk -F'[| ]' '{ t[$2] = t[$2]; val[$1, $2] = $3; keys[$2] = 1 }
  END {
    printf "%-44s %9s %9s %8s\n", "", "without", "with", "added"
    for (k in keys) printf "%-44s %9.3f %9.3f %7.1f%%\n", k, val["without", k], val["with", k], 100 * (val["with", k] / val["without", k] - 1)
  }' | sort

echo
echo "2. The history alone, in turns with the bare generations in bits (ns a generation, medians)"
"$build/bench/history_bench" --benchmark_filter='^generations_in_turns/' --benchmark_min_time=2 2>/dev/null |
  awk '/^generations_in_turns/ {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); c[kv[1]] = kv[2] }
    printf "%-52s alone %7.1f  recorded %7.1f  added %5.1f%%\n", $1, c["alone_ns"], c["recorded_ns"], 100 * c["added_share"] }'
"$build/bench/history_bench" --benchmark_filter='^generations/two_races:0/turbo:0/recorded:1/generations:2000$' \
  --benchmark_min_time=0.1 2>/dev/null | awk '/^generations/ { for (i = 1; i <= NF; ++i) if ($i ~ /^history_bytes=/) { sub("history_bytes=", "", $i); print "   the history'"'"'s memory: " $i "B (at most 4 MB)" } }'
"$build/bench/history_bench" --benchmark_filter='^back_one' 2>/dev/null | awk '/^back_one/ { print "   ← once, back through a run of 65,537: " $2 " " $3 }'
"$build/bench/history_bench" --benchmark_filter='^back_at_far_end' 2>/dev/null |
  awk '/^back_at_far_end/ { print "   ← at the far end of a run of 70,000, 127 steps from kept planes: " $2 " " $3 }'

echo
echo "3. The real window under Xvfb, pace max, the soup loaded from a slot (generations a second, median of $rounds)"
for _ in $(seq "$rounds"); do
  for side in without with; do
    program=$build/life
    [ "$side" = without ] && program=$build/bench/without_history/life
    bash "$here/bench/window_run_rate.sh" "$program" "$seconds" 2>/dev/null |
      awk -v s="$side" 'NR > 1 && NF == 3 { print s "|turbo:" $1 "/two_races:" $2, $3 }'
  done
done | medians | awk -F'[| ]' '{ val[$1, $2] = $3; keys[$2] = 1 }
  END {
    printf "%-28s %10s %10s %8s\n", "", "without", "with", "slower"
    for (k in keys) printf "%-28s %10.0f %10.0f %7.1f%%\n", k, val["without", k], val["with", k], 100 * (1 - val["with", k] / val["without", k])
  }' | sort
echo
echo "Load average at the end: $(load)"
