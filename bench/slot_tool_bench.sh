#!/usr/bin/env bash
# Times life-slot on a full 100 x 100 field, and its runs beside the engine
# benchmark's, all in this one run:
#   - export and import of a field with a cell in every square (two races:
#     multi-state RLE) and of a red soup (two-state RLE, and plaintext), each
#     the median wall time of a process (hyperfine), beside `life-slot show`
#     of the same slot, whose process does the same start-up and slot read;
#   - `life-slot run --time` on the engine benchmark's own soup, 1,000
#     generations from the soup (the benchmark's soup_run workload), median of
#     five, under each of the four settings, beside the benchmark's median.
#
# Usage: bench/slot_tool_bench.sh [BUILD]   (default: build/ under the repository)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
slot_tool=$build/life-slot
bench=$build/bench/engine_bench
for program in "$slot_tool" "$bench"; do
  [ -x "$program" ] || { echo "no $program; build first (tools/setup.sh test)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine not found: apt-get install hyperfine" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'EOF'
import random
r = random.Random(12)
open("full.dat", "wb").write(bytes(r.choice([1, 2]) for _ in range(10000)))
open("red.dat", "wb").write(bytes(1 if r.random() < 0.35 else 0 for _ in range(10000)))
EOF
"$slot_tool" export full.dat full.rle
"$slot_tool" export red.dat red.rle
"$slot_tool" export red.dat red.cells
echo "files: full.rle $(stat -c %s full.rle) bytes, red.rle $(stat -c %s red.rle), red.cells $(stat -c %s red.cells)"

median_ms() {
  hyperfine -N --warmup 5 --runs 200 --export-json t.json "$@" >/dev/null 2>&1
  python3 -c 'import json; r = json.load(open("t.json"))["results"][0]; print("%.2f" % (1000 * r["median"]))'
}
printf '%-44s %8s\n' "median wall time of one process" "ms"
for c in "show full.dat" "export full.dat out.rle" "import full.rle 1" \
         "show red.dat" "export red.dat out.rle" "import red.rle 1" \
         "export red.dat out.cells" "import red.cells 1"; do
  printf '%-44s %8s\n' "life-slot $c" "$(median_ms "$slot_tool $c")"
done

ENGINE_BENCH_PATTERNS=$work "$bench" --benchmark_filter='^generation/.*/soup_run$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"/, "", name); split(name, part, "/"); print part[2], $3 }' \
  >engine
"$slot_tool" import soup.rle bench_soup.dat
echo
printf '%-22s %16s %16s\n' "ns per generation" "life-slot run" "engine_bench"
for setting in "step_one_race:--no-turbo" "step_one_race_turbo:" "step_two_races:--two-races --no-turbo" \
               "step_two_races_turbo:--two-races"; do
  procedure=${setting%%:*}
  switches=${setting#*:}
  ours=$(for i in 1 2 3 4 5; do
           # shellcheck disable=SC2086
           "$slot_tool" run bench_soup.dat -n 1000 --time $switches | sed -n 's/ ns per generation//p'
         done | sort -n | sed -n 3p)
  printf '%-22s %16s %16s\n' "$procedure" "$ours" "$(awk -v p="$procedure" '$1 == p { printf "%.1f", $2 }' engine)"
done
