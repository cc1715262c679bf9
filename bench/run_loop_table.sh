#!/usr/bin/env bash
# The whole table of the engine's and the run loop's speed, measured in
# this one run, each figure with the ratio its goal is stated in:
#   1. every procedure in bits (step_bits) in every instruction set the
#      processor has, and in bytes (step_field), against the yardstick
#      kernel that keeps the field in bits (bench/bit_state_kernel.h), on an
#      empty field, a glider and the soup as it thins out;
#   2. the procedures in bits beside bgolly's QuickLife and HashLife (the
#      golly package's batch program) on the same soup, glider and empty
#      field as a 100 x 100 torus;
#   3. turbo in turns with the full scan of the same rules in bits, 0 to
#      10,000 live cells;
#   4. the headless run loop at 1:1 on the soup and on an empty field, and
#      the parts of its turn;
#   5. the real window under Xvfb at pace max: the program's generations per
#      second (stopped with the report chord), beside bgolly QuickLife's on
#      the soup, and what a present costs (bench/window_run_sdl_bench);
#   6. the page in headless Chromium at pace max against the window;
#   7. `life-slot run` of 10^6 generations of the soup as a whole process
#      against the yardstick kernel as a process (bench/bit_kernel_run).
# Where the floor yardstick is given beside the project
# (../shared/yardstick/floor_bits.cpp, a bit-state AVX-512 kernel of the
# one-race rules with its sums in registers), it is built here and every
# section that sets a figure against a yardstick sets it against the floor
# too: its generation (section 1), a field that stays busy (25 pulsars,
# bench/pulsars_slot.py) as processes (section 7). Without it those columns
# are left out. Section 5 also runs the window on an empty and a settled
# field, and sections 5 and 6 on the pulsars, the page against the window.
# The machine's load average is printed at the start and the end: on a
# loaded machine times wander, ratios taken in the same run much less.
#
# Usage: bench/run_loop_table.sh [BUILD_DIR] [WINDOW_SECONDS]
#        (default: build under the repository, 3 seconds a setting; a
#        Release build gives the figures the goals are about)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
seconds=${2:-3}
for program in bench/engine_bench bench/run_loop_bench bench/window_run_sdl_bench bench/bit_kernel_run life life-slot; do
  [ -x "$build/$program" ] || { echo "no $build/$program; build first (tools/setup.sh test)" >&2; exit 1; }
done
command -v bgolly >/dev/null || { echo "bgolly not found; it is in the golly package: apt-get install golly" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }
now_ns() { date +%s%N; }

# The floor yardstick, when it is there: built for this processor.
floor_source=$here/../shared/yardstick/floor_bits.cpp
floor=""
if [ -f "$floor_source" ] && g++ -O3 -march=native "$floor_source" -o "$work/floor_bits" 2>/dev/null; then
  floor=$work/floor_bits
fi
python3 "$here/bench/soup_slot.py" "$work/soup.dat"
python3 "$here/bench/pulsars_slot.py" "$work/pulsars.dat"
python3 "$here/bench/pulsars_slot.py" "$work/pulsars_two.dat" --two-races
python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes(10000))' "$work/empty.dat"
"$build/life-slot" run "$work/soup.dat" -n 10000 -o "$work/settled.dat" >/dev/null
# floor_ns SLOT: ns a generation of the floor, from the wall time of 10^6
# generations less that of 50 (its check against the plain rules), fastest of five.
floor_ns() {
  local i t0 t1 t2
  for i in 1 2 3 4 5; do
    t0=$(now_ns); "$floor" "$1" 50 >/dev/null; t1=$(now_ns); "$floor" "$1" 1000050 >/dev/null; t2=$(now_ns)
    echo $(( ((t2 - t1) - (t1 - t0)) / 1000000 ))
  done | sort -n | head -n 1
}
echo "Load average at the start: $(load) ($(nproc) processors)"
if [ -n "$floor" ]; then
  floor_soup=$(floor_ns "$work/soup.dat")
  floor_pulsars=$(floor_ns "$work/pulsars.dat")
  echo "Floor yardstick (../shared/yardstick/floor_bits.cpp): $floor_soup ns a generation on the soup,"
  echo "  $floor_pulsars on the 25 pulsars"
else
  floor_soup=0 floor_pulsars=0
  echo "No floor yardstick (../shared/yardstick/floor_bits.cpp): its columns are left out"
fi
echo

# Google Benchmark's CSV: name, iterations, real time, cpu time, time unit,
# ..., then the user counters; the header names the columns.
csv_column() {  # FILE NAME_REGEX COLUMN -> "name value" lines
  awk -F, -v want="$3" -v re="$2" '
    NR == 1 { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
    { name = $1; gsub(/"/, "", name) }
    name ~ /_(mean|median|stddev|cv)$/ { next }  # repetitions are taken one by one
    name ~ re { print name, $(col[want]) }' "$1"
}

# ---- 1 and 3: the engine's benchmark, patterns written for bgolly ----
# (Two runs: Google Benchmark's CSV wants the same counters on every row.)
ENGINE_BENCH_PATTERNS=$work "$build/bench/engine_bench" --benchmark_format=csv \
  --benchmark_filter='^bits_sweep/' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=false 2>/dev/null >"$work/engine.csv"
"$build/bench/engine_bench" --benchmark_format=csv \
  --benchmark_filter='^(generation|bits/[a-z0-9]+|kernel)/.*/(empty|glider|soup_run)$' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=false 2>/dev/null >"$work/generation.csv"
printf 'x = 1, y = 1, rule = B3/S23:T100,100\nb!\n' >"$work/empty.rle"
csv_column "$work/generation.csv" '^(generation|bits|kernel)/' real_time >"$work/generation"

echo "1. Each procedure in bits in each instruction set, and in bytes, against the yardstick"
echo "   kernel that keeps the field in bits (ns per generation, median of three; soup: 1,000"
echo "   generations from the soup as it thins out; xF: against the floor's soup, one-race rules)"
awk -v fl="$floor_soup" '
  { k = $1; v[k, ++n[k]] = $2; if (!(k in seen)) { seen[k] = 1; order[++m] = k } }
  function median(key,   a, i, j, t, c) {
    c = n[key]; for (i = 1; i <= c; ++i) a[i] = v[key, i]
    for (i = 1; i <= c; ++i) for (j = i + 1; j <= c; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((c + 1) / 2)]
  }
  END {
    printf "%-34s %8s %8s %8s   %6s %6s %6s %6s\n", "", "empty", "glider", "soup", "x", "x", "x", fl ? "xF" : ""
    if (fl) printf "%-34s %8s %8s %8.0f\n", "floor (one-race rules)", "", "", fl
    k = split("step_one_race step_one_race_turbo step_two_races step_two_races_turbo", p, " ")
    for (i = 1; i <= k; ++i) {
      ke = median("kernel/" p[i] "/empty"); kg = median("kernel/" p[i] "/glider"); ks = median("kernel/" p[i] "/soup_run")
      printf "%-34s %8.0f %8.0f %8.0f\n", "kernel (" p[i] " rules)", ke, kg, ks
      for (j = 1; j <= m; ++j) {
        split(order[j], part, "/")
        if (part[1] == "bits" && part[3] == p[i] && part[4] == "empty") {
          b = "bits/" part[2] "/" p[i]
          e = median(b "/empty"); g = median(b "/glider"); s = median(b "/soup_run")
          printf "  %-32s %8.0f %8.0f %8.0f   %5.2fx %5.2fx %5.2fx", "bits, " part[2], e, g, s, e / ke, g / kg, s / ks
          if (fl) printf " %5.2fx", s / fl
          printf "\n"
        }
      }
      b = "generation/" p[i]
      e = median(b "/empty"); g = median(b "/glider"); s = median(b "/soup_run")
      printf "  %-32s %8.0f %8.0f %8.0f   %5.2fx %5.2fx %5.2fx\n", "bytes (step_field)", e, g, s, e / ke, g / kg, s / ks
    }
    printf "\n"
  }' "$work/generation"

# ---- 2: bgolly on the same fields ----
# bgolly_ns ALGORITHM FILE LONG: median over five of
# (time of LONG generations - time of 10) / (LONG - 10).
bgolly_ns() {
  local algorithm=$1 file=$2 long=$3 short=10 i t0 t1 t2
  for i in 1 2 3 4 5; do
    t0=$(now_ns); bgolly -a "$algorithm" -q -q -m "$short" "$file" >/dev/null 2>&1
    t1=$(now_ns); bgolly -a "$algorithm" -q -q -m "$long" "$file" >/dev/null 2>&1
    t2=$(now_ns)
    echo $(( ((t2 - t1) - (t1 - t0)) / (long - short) ))
  done | sort -n | sed -n 3p
}
quick_soup=$(bgolly_ns QuickLife "$work/soup.rle" 4000)
quick_glider=$(bgolly_ns QuickLife "$work/glider.rle" 40000)
quick_empty=$(bgolly_ns QuickLife "$work/empty.rle" 400000)
hash_soup=$(bgolly_ns HashLife "$work/soup.rle" 4000)
hash_glider=$(bgolly_ns HashLife "$work/glider.rle" 40000)
hash_empty=$(bgolly_ns HashLife "$work/empty.rle" 400000)
echo "2. In bits beside bgolly (ns per generation; ours the median of three in the fastest"
echo "   instruction set; x: bgolly's time over ours)"
echo "   soup: 1,000 generations from the soup, restored, as bgolly runs 4,000 from it"
best=$(awk '{ split($1, p, "/"); if (p[1] == "bits") s = p[2] } END { print s }' "$work/generation")
awk -v best="$best" '$1 ~ "^bits/" best "/" { sub("^bits/" best, "generation", $1); print }' "$work/generation" \
  >"$work/generation_bits"
awk -v qs="$quick_soup" -v qg="$quick_glider" -v qe="$quick_empty" \
    -v hs="$hash_soup" -v hg="$hash_glider" -v he="$hash_empty" '
  { split($1, part, "/"); key = part[2] "/" part[3]; v[key, ++n[key]] = $2 }
  function median(key,   a, i, j, t, m) {
    m = n[key]; for (i = 1; i <= m; ++i) a[i] = v[key, i]
    for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((m + 1) / 2)]
  }
  END {
    printf "%-22s %9s %9s %9s   %8s %8s %8s\n", "", "soup", "glider", "empty", "x soup", "x glider", "x empty"
    printf "%-22s %9.0f %9.0f %9.0f\n", "bgolly QuickLife", qs, qg, qe
    printf "%-22s %9.0f %9.0f %9.0f\n", "bgolly HashLife", hs, hg, he
    k = split("step_one_race step_one_race_turbo step_two_races step_two_races_turbo", p, " ")
    met = 1
    for (i = 1; i <= k; ++i) {
      s = median(p[i] "/soup_run"); g = median(p[i] "/glider"); e = median(p[i] "/empty")
      printf "%-22s %9.0f %9.0f %9.0f   %7.1fx %7.1fx %7.1fx\n", p[i], s, g, e, qs / s, qg / g, qe / e
      if (p[i] ~ /turbo/ && (qg / g < 1 || qe / e < 1)) met = 0
    }
    printf "   goal: turbo as fast as QuickLife or faster on the glider and the empty field: %s\n\n", met ? "met" : "NOT met"
  }' "$work/generation_bits"

echo "3. Turbo in turns with the full scan of the same rules, in bits (ns per generation,"
echo "   fastest of three runs, RED cells at random; goal: at most 1.02x)"
csv_column "$work/engine.csv" '^bits_sweep/' first_ns | awk '{ sub(/\/iterations:[0-9]+.*/, "", $1); print }' >"$work/sweep_first"
csv_column "$work/engine.csv" '^bits_sweep/' second_ns | awk '{ sub(/\/iterations:[0-9]+.*/, "", $1); print }' >"$work/sweep_second"
awk 'FNR == NR { if (!($1 in a) || $2 < a[$1]) a[$1] = $2; next }
     { if (!($1 in b) || $2 < b[$1]) b[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
     END {
       printf "%-8s %9s %9s %7s   %9s %9s %7s\n", "cells", "turbo", "full", "x", "turbo", "full", "x"
       printf "%-8s %27s   %27s\n", "", "one race", "two races"
       worst = 0
       for (i = 1; i <= n; ++i) {
         if (order[i] !~ /^bits_sweep\/one_race\//) continue
         cells = order[i]; sub(/.*\//, "", cells)
         o = order[i]; t = "bits_sweep/two_races/" cells
         printf "%-8s %9.0f %9.0f %6.2fx   %9.0f %9.0f %6.2fx\n", cells, a[o], b[o], a[o] / b[o], a[t], b[t], a[t] / b[t]
         if (a[o] / b[o] > worst) worst = a[o] / b[o]
         if (a[t] / b[t] > worst) worst = a[t] / b[t]
       }
       printf "   worst: %.2fx: %s\n\n", worst, worst <= 1.02 ? "met" : "NOT met"
     }' "$work/sweep_first" "$work/sweep_second"

# ---- 4: the headless run loop ----
"$build/bench/run_loop_bench" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_filter='^run_loop/.*/pace:0/' \
  --benchmark_report_aggregates_only=false 2>/dev/null >"$work/run.csv"
"$build/bench/run_loop_bench" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_filter='^run_loop_parts/' \
  --benchmark_report_aggregates_only=false 2>/dev/null >"$work/parts.csv"
echo "4. The headless run loop at 1:1, pace max (us per generation, fastest of five runs, the parts"
echo "   fastest of three, the history on; goal: at most 1.5 us. The headless platform never"
echo "   presents, so a run in bits paints at its end; the parts paint after every generation)"
csv_column "$work/run.csv" '^run_loop/' us_per_generation >"$work/run_total"
for part in generation_us redraw_us poll_us; do
  csv_column "$work/parts.csv" '^run_loop_parts/' "$part" | sed "s/\$/ $part/" >>"$work/run_parts"
done
awk 'FNR == NR { k = $1; sub(/\/repeats.*|_[0-9]+$/, "", k); if (!(k in t) || $2 < t[k]) t[k] = $2; next }
     { k = $1; sub(/\/repeats.*|_[0-9]+$/, "", k); key = k SUBSEP $3; if (!(key in p) || $2 < p[key]) p[key] = $2 }
     END {
       printf "%-18s %8s %8s   %9s %7s %7s  (parts alone, share of their sum;\n", "turbo two_races", "soup", "empty", "generation", "redraw", "poll"
       printf "%-36s the generation includes the copy into shown)\n", ""
       met = 1
       for (tu = 0; tu <= 1; ++tu) for (tr = 0; tr <= 1; ++tr) {
         s = t["run_loop/turbo:" tu "/two_races:" tr "/pace:0/empty:0"]; e = t["run_loop/turbo:" tu "/two_races:" tr "/pace:0/empty:1"]
         q = "run_loop_parts/turbo:" tu "/two_races:" tr
         g = p[q, "generation_us"]; r = p[q, "redraw_us"]; o = p[q, "poll_us"]; sum = g + r + o
         printf "%-5s %-12s %8.2f %8.2f   %5.2f %2.0f%% %4.2f %2.0f%% %4.2f %2.0f%%\n", tu ? "on" : "off", tr ? "on" : "off", s, e, \
                g, 100 * g / sum, r, 100 * r / sum, o, 100 * o / sum
         if (s > 1.5 || e > 1.5) met = 0
       }
       printf "   %s\n\n", met ? "met" : "NOT met"
     }' "$work/run_total" "$work/run_parts"

# ---- 5: the real window under Xvfb ----
echo "5. The real window under Xvfb (1280 x 1024, the program's own renderer), pace max"
WINDOW_SECONDS=$seconds bash "$here/bench/window_run_rate.sh" "$build/life" "$seconds" 2>/dev/null |
  awk 'NR > 1 { print }' >"$work/window_rate" || true
(  # the window helpers end their shell when they are done: a shell of their own
  . "$here/tests/window/lib.sh"
  window_test_begin "$build/life" "$here"
  start_xvfb 1280x1024x24
  "$build/bench/window_run_sdl_bench" --benchmark_format=csv 2>/dev/null >"$work/window.csv" || true
)
for counter in generations_per_s present_ms present_share; do
  csv_column "$work/window.csv" '^run_loop/' "$counter" | sed "s/\$/ $counter/" >>"$work/window_counters"
done
awk -v qs="$quick_soup" '
  FNR == NR { rate[$1 " " $2] = $3; next }
  { k = $1; sub(/\/process_time.*/, "", k); c[k, $3] = $2 }
  END {
    golly = 1e9 / qs
    printf "%-18s %14s %8s   %14s %10s %8s\n", "turbo two_races", "program gen/s", "x golly", "loop gen/s", "present ms", "share"
    met = 1
    for (tu = 0; tu <= 1; ++tu) for (tr = 0; tr <= 1; ++tr) {
      r = rate[tu " " tr]; k = "run_loop/turbo:" tu "/two_races:" tr
      printf "%-5s %-12s %14.0f %7.1fx   %14.0f %10.2f %7.0f%%\n", tu ? "on" : "off", tr ? "on" : "off", r, r / golly, \
             c[k, "generations_per_s"], c[k, "present_ms"], 100 * c[k, "present_share"]
      if (r / golly < 30 || c[k, "present_ms"] > 1) met = 0
    }
    printf "   bgolly QuickLife on the soup: %.0f generations a second\n", golly
    printf "   goal: at least 30x bgolly QuickLife, a present at most 1 ms: %s\n", met ? "met" : "NOT met"
  }' "$work/window_rate" "$work/window_counters"
echo "   The same window on an empty field, on the soup settled (10,000 generations on) and on 25"
echo "   pulsars (busy: every column changes every generation), generations a second"
for f in empty settled pulsars; do
  WINDOW_SECONDS=$seconds bash "$here/bench/window_run_rate.sh" "$build/life" "$seconds" "$work/$f.dat" 2>/dev/null |
    awk 'NR > 1 { print }' >"$work/window_$f" || true
done
awk 'FILENAME ~ /empty$/ { e[$1 " " $2] = $3 } FILENAME ~ /settled$/ { s[$1 " " $2] = $3 }
     FILENAME ~ /pulsars$/ { p[$1 " " $2] = $3 }
  END {
    printf "%-18s %12s %12s %12s %14s\n", "turbo two_races", "empty", "settled", "pulsars", "empty/settled"
    met = 1
    for (tu = 0; tu <= 1; ++tu) for (tr = 0; tr <= 1; ++tr) {
      k = tu " " tr
      printf "%-5s %-12s %12.0f %12.0f %12.0f %13.2fx\n", tu ? "on" : "off", tr ? "on" : "off", e[k], s[k], p[k], \
             s[k] ? e[k] / s[k] : 0
      if (!s[k] || e[k] / s[k] < 0.9) met = 0
    }
    printf "   goal: an empty field at least 0.9x a settled one: %s\n", met ? "met" : "NOT met"
  }' "$work/window_empty" "$work/window_settled" "$work/window_pulsars"

# ---- 6: the page ----
echo
echo "6. The page in headless Chromium, pace max, against the window of section 5 (goal: at least 2/3"
echo "   on the soup, at least 0.6x on the 25 pulsars)"
page=$(dirname "$build")/build-web/page
[ -d "$page" ] || page=$here/build-web/page
if [ -d "$page" ] && command -v node >/dev/null; then
  for f in soup pulsars; do
    node "$here/bench/web_bench.mjs" "$page" "$work/$f.dat" "$seconds" 2>/dev/null |
      awk '/generations\/s \(browser/ { on = 1; next } on && NF >= 3 && $1 ~ /^[01]$/ { print $1, $2, $3 }' \
        >"$work/page_$f" || true
  done
  cp "$work/window_rate" "$work/window_soup"
  for f in soup pulsars; do
    echo "   $f:"
    awk 'FNR == NR { w[$1 " " $2] = $3; next }
         { r = w[$1 " " $2]; printf "turbo %-3s two_races %-3s page %9d gen/s   window %9d   %.2f\n", $1, $2, $3, r, r ? $3 / r : 0 }' \
      "$work/window_$f" "$work/page_$f"
  done
else
  echo "   no build-web/page (tools/setup.sh test builds it)"
fi

# ---- 7: life-slot run against the yardsticks, as processes ----
echo
echo "7. life-slot run of 10^6 generations as a process against the yardstick kernel and the floor"
echo "   (wall time of the whole process, median of five): on the soup (goal against our yardstick:"
echo "   one race at most 2x, two races 2.5x) and on the 25 pulsars, a field that stays busy (goal"
echo "   against the floor's one race: one race at most 1.5x, two races 2x; RED pulsars, and RED"
echo "   and GREEN ones)"
wall_ms() {
  for i in 1 2 3 4 5; do
    t0=$(now_ns); "$@" >/dev/null; t1=$(now_ns); echo $(( (t1 - t0) / 1000000 ))
  done | sort -n | sed -n 3p
}
"$build/life-slot" import "$work/soup.rle" "$work/soup_slot.dat" >/dev/null 2>&1 || cp "$work/soup.dat" "$work/soup_slot.dat"
k1=$(wall_ms "$build/bench/bit_kernel_run" "$work/soup_slot.dat" 1000000)
k2=$(wall_ms "$build/bench/bit_kernel_run" "$work/soup_slot.dat" 1000000 --two-races 2)
kp1=$(wall_ms "$build/bench/bit_kernel_run" "$work/pulsars.dat" 1000000)
kp2=$(wall_ms "$build/bench/bit_kernel_run" "$work/pulsars_two.dat" 1000000 --two-races 2)
f1=0 fp=0
if [ -n "$floor" ]; then
  f1=$(wall_ms "$floor" "$work/soup_slot.dat" 1000000)
  fp=$(wall_ms "$floor" "$work/pulsars.dat" 1000000)
fi
printf '%-44s %8s %8s %6s %8s %6s\n' "" "ms" "kernel" "x" "floor" "xF"
for setting in "soup, one race, full scan:soup_slot:--no-turbo:$k1:$f1" "soup, one race, turbo:soup_slot::$k1:$f1" \
               "soup, two races, full scan:soup_slot:--two-races --no-turbo:$k2:$f1" \
               "soup, two races, turbo:soup_slot:--two-races:$k2:$f1" \
               "pulsars, one race, full scan:pulsars:--no-turbo:$kp1:$fp" "pulsars, one race, turbo:pulsars::$kp1:$fp" \
               "pulsars, two races, full scan:pulsars:--two-races --no-turbo:$kp1:$fp" \
               "RED and GREEN pulsars, two races, full:pulsars_two:--two-races --no-turbo:$kp2:$fp" \
               "RED and GREEN pulsars, two races, turbo:pulsars_two:--two-races:$kp2:$fp"; do
  IFS=: read -r name slot switches kernel floor_ms <<<"$setting"
  # shellcheck disable=SC2086
  ours=$(wall_ms "$build/life-slot" run "$work/$slot.dat" -n 1000000 $switches)
  awk -v n="$name" -v o="$ours" -v k="$kernel" -v f="$floor_ms" \
    'BEGIN { printf "%-44s %8d %8d %5.2fx", n, o, k, o / k; if (f) printf " %8d %5.2fx", f, o / f; printf "\n" }'
done
echo
echo "Load average at the end: $(load)"
