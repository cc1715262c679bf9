// What the history adds to a generation of a run: the generations of the
// 35 % soup in bits, as run mode steps them, alone and with each recorded
// and its repeat looked for (as the timeline does after every generation),
// from the soup until it has settled and on round its cycle; and going back
// one generation. Reports the time of a generation and the history's memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include <random>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "time/history.h"

namespace {
void soup(Field f)
{
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k)
        f[k] = random() % 100 < 35 ? RED : EMPTY;
}

// Arguments: two_races, turbo, recorded (0: the steps alone), generations.
void generations(benchmark::State& state)
{
    StepRules rules;
    rules.two_races = state.range(0) != 0;
    rules.turbo = state.range(1) != 0;
    const bool recorded = state.range(2) != 0;
    const auto count = static_cast<std::uint32_t>(state.range(3));
    static Field f;
    soup(f);
    static BitField planes[2];
    static BitPlane changed;
    std::uint64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bits_of_field(f, planes[0]);
        history_start(f, 0);
        state.ResumeTiming();
        for (std::uint32_t n = 1; n <= count; ++n) {
            BitField& to = planes[n % 2];
            step_bits(rules, planes[(n - 1) % 2], to, &changed);
            if (recorded) {
                // As the settled note records it: asks for the repeat only
                // when not round a cycle.
                std::uint32_t earlier;
                if (!history_record_bits(to, rules, plane_is_empty(changed)))
                    benchmark::DoNotOptimize(history_repeat(earlier));
            } else {
                benchmark::DoNotOptimize(plane_is_empty(changed));
            }
        }
        made += count;
    }
    // Seconds a generation (shown with its prefix: n for nanoseconds).
    state.counters["per_generation"] =
        benchmark::Counter(double(made), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["history_bytes"] = double(history_bytes());
}

// The same generations in turns, alone and recorded, so that the two are
// measured on the same machine state: the medians of the turns' times, and
// the median of what recording added in each pair of turns.
void generations_in_turns(benchmark::State& state)
{
    StepRules rules;
    rules.two_races = state.range(0) != 0;
    rules.turbo = state.range(1) != 0;
    const auto count = static_cast<std::uint32_t>(state.range(2));
    static Field f;
    soup(f);
    static BitField planes[2];
    static BitPlane changed;
    std::vector<double> alone, recorded, added;
    for (auto _ : state) {
        for (int with = 0; with < 2; ++with) {
            bits_of_field(f, planes[0]);
            history_start(f, 0);
            const auto start = std::chrono::steady_clock::now();
            for (std::uint32_t n = 1; n <= count; ++n) {
                BitField& to = planes[n % 2];
                step_bits(rules, planes[(n - 1) % 2], to, &changed);
                const bool unchanged = plane_is_empty(changed);
                if (with) {
                    std::uint32_t earlier;
                    if (!history_record_bits(to, rules, unchanged))
                        benchmark::DoNotOptimize(history_repeat(earlier));
                }
                benchmark::DoNotOptimize(unchanged);
            }
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                              double(count);
            (with ? recorded : alone).push_back(ns);
        }
        added.push_back(recorded.back() / alone.back() - 1);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["alone_ns"] = median(alone);
    state.counters["recorded_ns"] = median(recorded);
    state.counters["added_share"] = median(added);
}

// A run of `count` generations from f under rules, each recorded as the
// settled note records them.
void record_run(const Field f, const StepRules& rules, std::uint32_t count)
{
    static BitField planes[2];
    static BitPlane changed;
    bits_of_field(f, planes[0]);
    history_start(f, 0);
    for (std::uint32_t n = 1; n <= count; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        history_record_bits(planes[n % 2], rules, plane_is_empty(changed));
    }
}

// ← once: the generation before the cursor written out (stepped again from
// the planes kept before it, at most HISTORY_KEPT_EVERY - 1 steps).
void back_one(benchmark::State& state)
{
    StepRules rules;
    static Field f, out;
    soup(f);
    record_run(f, rules, HISTORY_GENERATIONS);
    std::uint32_t step = 0;
    for (auto _ : state) {
        if (!history_back(out, step)) {
            state.PauseTiming();
            // Back at the first: forward again by recording the field anew.
            record_run(f, rules, HISTORY_GENERATIONS);
            state.ResumeTiming();
        }
    }
}

// ← at the far end of the history after a run of 70,000 generations, onto
// a generation 127 steps after the nearest kept planes (as many as going
// back costs at most).
void back_at_far_end(benchmark::State& state)
{
    StepRules rules;
    static Field f, out;
    soup(f);
    record_run(f, rules, 70000);
    // history_start kept the first's planes, and the generation of every
    // HISTORY_KEPT_EVERY-th step after it: step s is made in s % 128 steps.
    std::uint32_t step = 70000;
    while (step > 70000 - HISTORY_GENERATIONS + 2 * HISTORY_KEPT_EVERY || step % HISTORY_KEPT_EVERY != 0)
        history_back(out, step);
    const HistoryPlace after = history_place();  // the step after the one landed on
    for (auto _ : state) {
        state.PauseTiming();
        history_return(after, out, step);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history_back(out, step));
    }
    state.counters["steps_back"] = double(70000 - step);
}

}  // namespace

BENCHMARK(generations)
    ->ArgNames({"two_races", "turbo", "recorded", "generations"})
    ->Args({0, 0, 0, 2000})
    ->Args({0, 0, 1, 2000})
    ->Args({0, 1, 0, 2000})
    ->Args({0, 1, 1, 2000})
    ->Args({1, 0, 0, 2000})
    ->Args({1, 0, 1, 2000})
    ->Args({1, 1, 0, 2000})
    ->Args({1, 1, 1, 2000})
    ->Args({0, 0, 0, 20000})
    ->Args({0, 0, 1, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(generations_in_turns)
    ->ArgNames({"two_races", "turbo", "generations"})
    ->Args({0, 0, 2000})
    ->Args({0, 1, 2000})
    ->Args({1, 0, 2000})
    ->Args({1, 1, 2000})
    ->Args({0, 0, 20000})
    ->Args({0, 0, 100000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(back_one)->Unit(benchmark::kMicrosecond);
BENCHMARK(back_at_far_end)->Unit(benchmark::kMicrosecond);
