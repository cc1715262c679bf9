// The engine as the page runs it, under node: microseconds a generation in
// bits (a run's steps with the changed cells, as run mode asks for them)
// for each rule setting, on the benchmarks' 35 % soup (std::mt19937 seeded
// with 35, bench/soup_slot.py) as it evolves from its start, the same with
// each step on its own (step_bits), and on the same soup restored before
// every other generation (the dense field each time; the restore, a copy of
// 3,840 bytes, counted in). Each figure
// is the best of several rounds, the machine being shared.
// Built by the page's build (build-web/bench/web_bench_kernel.js);
// bench/web_bench.sh runs it.
#include <chrono>
#include <cstdio>
#include <random>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"

namespace {
constexpr int ROUNDS = 9;
constexpr int GENERATIONS = 20000;  // a round; the soup settles within about 1,700

BitField soup_bits()
{
    static std::uint8_t grid[FIELD_CELLS];
    std::mt19937 random(35);
    for (std::uint8_t& cell : grid)
        cell = random() % 100 < 35 ? RED : EMPTY;
    BitField bits;
    bits_of_field(grid, bits);
    return bits;
}

// A run as the page's makes it (step_bit_run), or the same steps each on
// its own (step_bits: every column's rules applied every generation).
double best_us(const StepRules& rules, bool restore, bool as_run)
{
    const BitField start = soup_bits();
    static BitRun run;
    static BitPlane changed;
    double best = 1e30;
    for (int round = 0; round < ROUNDS; ++round) {
        run.planes[0] = start;
        run.current = 0;
        bit_run_restart(run);
        const auto t0 = std::chrono::steady_clock::now();
        for (int g = 0; g < GENERATIONS; ++g) {
            if (restore && g % 2 == 0) {
                run.planes[run.current] = start;
                bit_run_restart(run);
            }
            if (as_run) {
                step_bit_run(run, rules, &changed);
            } else {
                step_bits(rules, run.planes[run.current], run.planes[1 - run.current], &changed);
                run.current = 1 - run.current;
            }
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        if (us / GENERATIONS < best)
            best = us / GENERATIONS;
    }
    return best;
}
}  // namespace

int main()
{
    std::printf("turbo two_races  us/generation in node (%s): soup from its start in a run, the same steps one by one,"
                " dense soup\n",
                vector_code_in_use() == VectorCode::SIMD128 ? "SIMD128" : "no SIMD128");
    for (const StepRules& rules : {StepRules{false, true, 0}, StepRules{false, false, 0}, StepRules{true, true, 0},
                                   StepRules{true, false, 0}})
        std::printf("%-5d %-9d %10.3f %10.3f %10.3f\n", rules.turbo, rules.two_races, best_us(rules, false, true),
                    best_us(rules, false, false), best_us(rules, true, true));
}
