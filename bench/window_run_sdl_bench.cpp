// Run mode's loop in the real window (run it under Xvfb, see
// bench/run_loop_table.sh): on the 35 % soup at 1:1, a generation, the
// differential redraw and the poll that presents once per display frame,
// as run mode makes them at pace max. Reports generations per second and
// what a present costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "app/modes.h"
#include "app/run_mode.h"
#include "life/field.h"
#include "bench/open_window.h"
#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/window_stats.h"
#include "ui/graphics.h"
#include "view/geometry.h"
#include "view/run.h"

namespace {
constexpr int GENERATIONS = 20000;

void run_loop(benchmark::State& state)
{
    open_window_once();
    mouse_driver_set_x_range(450, 639);  // as in a run: polls never wait
    turbo = static_cast<std::uint8_t>(state.range(0));
    two_races = static_cast<std::uint8_t>(state.range(1));
    Field soup;
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k)
        soup[k] = random() % 100 < 35 ? RED : EMPTY;
    std::uint64_t generations = 0, presents = 0, present_us = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(field, soup, sizeof field);
        zoom = 1, view_x = 0, view_y = 0;
        clear_shown();
        draw_grid();
        draw_field();
        const std::uint64_t presents_before = window_presents(), present_us_before = window_present_us();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        run_start();
        for (int g = 0; g < GENERATIONS; ++g) {
            run_one_generation();
            display_poll();
        }
        run_finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        generations += GENERATIONS;
        presents += window_presents() - presents_before;
        present_us += window_present_us() - present_us_before;
    }
    state.counters["generations_per_s"] = double(generations) / seconds;
    state.counters["present_ms"] = presents != 0 ? double(present_us) / double(presents) / 1000 : 0;
    state.counters["presents_per_s"] = double(presents) / seconds;
    state.counters["present_share"] = double(present_us) / 1e6 / seconds;
}
}  // namespace

// Arguments: turbo, two_races.
BENCHMARK(run_loop)
    ->ArgNames({"turbo", "two_races"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
