// The engine as the page runs it, under node: microseconds a generation in
// bits (a run's steps with the changed cells, as run mode asks for them)
// for each rule setting, on the benchmarks' 35 % soup (std::mt19937 seeded
// with 35, bench/soup_slot.py) as it evolves from its start, the same with
// each step on its own (step_bits), on the same soup restored before
// every other generation (the dense field each time; the restore, a copy of
// 3,840 bytes, counted in), and on 25 pulsars (bench/pulsars_slot.py: a
// field that stays busy, every column changing every generation; under the
// two-race rules every other pulsar GREEN). Each figure is the best of
// several rounds, the machine being shared.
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

// Five by five pulsars 20 cells apart, as bench/pulsars_slot.py writes them.
BitField pulsars_bits(bool two_races)
{
    static std::uint8_t grid[FIELD_CELLS];
    for (std::uint8_t& cell : grid)
        cell = EMPTY;
    for (int gx = 0; gx < 5; ++gx)
        for (int gy = 0; gy < 5; ++gy)
            for (int a : {1, 6})
                for (int b : {2, 3, 4})
                    for (const auto& [dx, dy] : {std::pair{a, b}, std::pair{b, a}})
                        for (int sx : {-1, 1})
                            for (int sy : {-1, 1})
                                grid[(20 * gx + 10 + sx * dx) * FIELD_SIDE + 20 * gy + 10 + sy * dy] =
                                    two_races && (gx + gy) % 2 ? GREEN : RED;
    BitField bits;
    bits_of_field(grid, bits);
    return bits;
}

enum Kind { AS_RUN, ONE_BY_ONE, RESTORED };

// A run as the page's makes it (step_bit_run), or the same steps each on
// its own (step_bits: every column's rules applied every generation).
double best_us(const StepRules& rules, const BitField& start, Kind kind)
{
    static BitRun run;
    static BitPlane changed;
    double best = 1e30;
    for (int round = 0; round < ROUNDS; ++round) {
        run.planes[0] = start;
        run.current = 0;
        bit_run_restart(run);
        const auto t0 = std::chrono::steady_clock::now();
        for (int g = 0; g < GENERATIONS; ++g) {
            if (kind == RESTORED && g % 2 == 0) {
                run.planes[run.current] = start;
                bit_run_restart(run);
            }
            if (kind != ONE_BY_ONE) {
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
                " dense soup, 25 pulsars in a run\n",
                vector_code_in_use() == VectorCode::SIMD128 ? "SIMD128" : "no SIMD128");
    const BitField soup = soup_bits();
    for (const StepRules& rules : {StepRules{false, true, 0}, StepRules{false, false, 0}, StepRules{true, true, 0},
                                   StepRules{true, false, 0}})
        std::printf("%-5d %-9d %10.3f %10.3f %10.3f %10.3f %10.3f\n", rules.turbo, rules.two_races,
                    best_us(rules, soup, AS_RUN), best_us(rules, soup, ONE_BY_ONE), best_us(rules, soup, RESTORED),
                    best_us(rules, pulsars_bits(rules.two_races), AS_RUN), best_us(rules, pulsars_bits(rules.two_races), ONE_BY_ONE));
}
