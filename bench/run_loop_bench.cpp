// The run loop on the headless platform: one generation, the differential
// redraw and one poll per turn, on a 35 % soup (and on an empty field) at 1:1
// under each rule setting.
// Reports generations per second and the share of the time spent outside the
// generation procedure (the redraw, the copy into shown and the poll), and
// the time of each of those parts alone (at pace max).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

#include "app/modes.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "config/pace.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "time/timeline.h"
#include "ui/font.h"
#include "ui/mouse.h"
#include "view/run.h"

namespace {
constexpr std::uint32_t GENERATIONS = 2000;
// The generations a run of run_loop makes: GENERATIONS from the soup, most of
// them before it settles; run_loop_long's SETTLING_GENERATIONS, most of them
// round the cycle it settles into, as a run that is watched for a while.
constexpr std::uint32_t SETTLING_GENERATIONS = 1000000;
std::uint32_t run_generations = GENERATIONS;

void make_soup(Field f, std::uint32_t seed)
{
    std::mt19937 random(seed);
    for (int k = 0; k < FIELD_CELLS; ++k)
        f[k] = random() % 100 < 35 ? RED : EMPTY;
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void run_loop_for(benchmark::State& state, std::uint32_t generations_of_a_run)
{
    run_generations = generations_of_a_run;
    turbo = static_cast<std::uint8_t>(state.range(0));
    std::uint8_t rules = static_cast<std::uint8_t>(state.range(1));
    Field soup;
    if (state.range(3) == 0)
        make_soup(soup, 35);
    else
        std::memset(soup, EMPTY, sizeof soup);  // an empty field
    double in_run = 0, in_steps = 0;
    std::uint64_t generations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless_reset();
        start_up();
        load_font();
        turbo = static_cast<std::uint8_t>(state.range(0));
        two_races = rules;
        pace = static_cast<std::uint32_t>(state.range(2));
        std::memcpy(field, soup, sizeof soup);
        clear_shown();
        draw_grid();
        draw_field();
        step_count = 0;
        // Released at once (a click), run, then the stop press on the label.
        headless_add(hold(550, 300, 0, 1, "released"));
        headless_add(hold_until(
            550, 300, 0, [] { return step_count >= run_generations; }, "run"));
        headless_add(hold(550, 15, BUTTON_LEFT, 2, "stop"));
        headless_add(hold(550, 15, 0, 2, "after"));
        state.ResumeTiming();

        auto t = std::chrono::steady_clock::now();
        run_mode();
        in_run += seconds_since(t);
        generations += step_count;

        // The same generations again, the procedure alone (not for the long
        // runs, where it would take most of the benchmark's time).
        if (generations_of_a_run != GENERATIONS)
            continue;
        state.PauseTiming();
        std::memcpy(field, soup, sizeof soup);
        auto step = turbo ? (rules ? step_two_races_turbo : step_one_race_turbo)
                          : (rules ? step_two_races : step_one_race);
        auto t2 = std::chrono::steady_clock::now();
        for (std::uint32_t i = 0; i < step_count; ++i)
            step();
        in_steps += seconds_since(t2);
        state.ResumeTiming();
    }
    state.counters["generations_per_s"] = double(generations) / in_run;
    if (generations_of_a_run == GENERATIONS)
        state.counters["outside_share"] = 1.0 - in_steps / in_run;
    state.counters["us_per_generation"] = in_run / double(generations) * 1e6;
}

void run_loop(benchmark::State& state) { run_loop_for(state, GENERATIONS); }
void run_loop_long(benchmark::State& state) { run_loop_for(state, SETTLING_GENERATIONS); }

// The parts of run mode's turn, as run mode makes them, each timed on its
// own over the same generations from the soup: the generation (in bits,
// with the history's record and the settled note), the painting of the
// cells it changed (here after every generation, as if every generation
// were presented: the most the painting can cost; a real run paints only
// when a present takes the picture) and the poll (a mouse reading).
void run_loop_parts(benchmark::State& state)
{
    Field soup;
    make_soup(soup, 35);
    double generation = 0, redraw = 0, poll = 0;
    std::uint64_t generations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless_reset();
        start_up();
        turbo = static_cast<std::uint8_t>(state.range(0));
        two_races = static_cast<std::uint8_t>(state.range(1));
        std::memcpy(field, soup, sizeof soup);
        clear_shown();
        draw_grid();
        draw_field();
        MouseState m;
        timeline_steps_begin();
        run_start();
        state.ResumeTiming();
        for (std::uint32_t g = 0; g < GENERATIONS; ++g) {
            auto t1 = std::chrono::steady_clock::now();
            run_one_generation();
            auto t2 = std::chrono::steady_clock::now();
            screen_settle();
            auto t3 = std::chrono::steady_clock::now();
            mouse_read(m);
            auto t4 = std::chrono::steady_clock::now();
            generation += std::chrono::duration<double>(t2 - t1).count();
            redraw += std::chrono::duration<double>(t3 - t2).count();
            poll += std::chrono::duration<double>(t4 - t3).count();
        }
        state.PauseTiming();
        run_finish();
        state.ResumeTiming();
        generations += GENERATIONS;
    }
    const double n = double(generations) / 1e6;  // results in microseconds
    state.counters["generation_us"] = generation / n;
    state.counters["redraw_us"] = redraw / n;
    state.counters["poll_us"] = poll / n;
}
}  // namespace

// Arguments: turbo, two_races, pace, empty. Pace 0 is max, the run loop with
// no timing at all; at a million a second the scripted clock (a millisecond a
// poll) never lets the run wait, so that row costs what keeping the pace
// adds to each generation. Empty 1 runs on an empty field instead of the soup.
BENCHMARK(run_loop)
    ->ArgNames({"turbo", "two_races", "pace", "empty"})
    ->Args({0, 0, PACE_MAX, 0})
    ->Args({1, 0, PACE_MAX, 0})
    ->Args({0, 1, PACE_MAX, 0})
    ->Args({1, 1, PACE_MAX, 0})
    ->Args({0, 0, PACE_HIGHEST, 0})
    ->Args({0, 0, PACE_MAX, 1})
    ->Args({1, 0, PACE_MAX, 1})
    ->Args({0, 1, PACE_MAX, 1})
    ->Args({1, 1, PACE_MAX, 1})
    ->Unit(benchmark::kMillisecond);

// Arguments: turbo, two_races; pace max, the soup.
BENCHMARK(run_loop_long)
    ->ArgNames({"turbo", "two_races", "pace", "empty"})
    ->Args({0, 0, PACE_MAX, 0})
    ->Args({1, 0, PACE_MAX, 0})
    ->Args({0, 1, PACE_MAX, 0})
    ->Args({1, 1, PACE_MAX, 0})
    ->Unit(benchmark::kMillisecond);

// Arguments: turbo, two_races.
BENCHMARK(run_loop_parts)
    ->ArgNames({"turbo", "two_races"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
