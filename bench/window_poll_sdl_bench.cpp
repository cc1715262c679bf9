// The window backend's poll, on a real display (run it under Xvfb, see
// bench/window_bench.sh): a poll with nothing due, as run mode and the wait
// loops make it millions of times; a poll that presents a changed screen;
// and a poll that presents only a moved pointer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/open_window.h"
#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/sdl/window_stats.h"
#include "ui/graphics.h"

namespace {
// Every poll is answered without waiting while the pointer is confined.
void confine(bool on) { mouse_driver_set_x_range(on ? 450 : 0, 639); }

// Polls until the frame that is due has been presented.
void settle()
{
    for (int i = 0; i < 100 && (screen_changed || mouse_driver_pointer_changed); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display_poll();
    }
}
}  // namespace

static void BM_PollNothingDue(benchmark::State& state)
{
    open_window_once();
    confine(true);
    settle();
    for (auto _ : state)
        display_poll();
    confine(false);
}
BENCHMARK(BM_PollNothingDue);

static void BM_PollPresentingTheScreen(benchmark::State& state)
{
    open_window_once();
    confine(true);
    settle();
    std::uint64_t before = window_presents();
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a frame is due
        screen_pixels[100][100] ^= 1;
        screen_touch(100, 100, 100, 100);
        state.ResumeTiming();
        display_poll();
    }
    state.counters["presents_per_poll"] =
        double(window_presents() - before) / double(state.iterations());
    confine(false);
}
BENCHMARK(BM_PollPresentingTheScreen)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();

static void BM_PollPresentingAMovedPointer(benchmark::State& state)
{
    open_window_once();
    confine(true);
    settle();
    std::uint64_t before = window_presents();
    int x = 500;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        x = x == 500 ? 501 : 500;
        mouse_driver_move(x, 300);
        state.ResumeTiming();
        display_poll();
    }
    state.counters["presents_per_poll"] =
        double(window_presents() - before) / double(state.iterations());
    confine(false);
}
BENCHMARK(BM_PollPresentingAMovedPointer)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();
