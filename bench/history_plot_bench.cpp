// What G's plot costs when it is drawn: reading the populations of every
// generation the history holds, and the whole plot over the view, with the
// history full (a soup's run longer than it, as a run at pace max leaves it
// within a frame). A run with the plot shown draws it once a frame.
#include <benchmark/benchmark.h>

#include <random>

#include "app/history_plot.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "time/history.h"
#include "time/timeline.h"

namespace {
// The 35 % soup run past the history's depth, as run mode runs it.
void full_history()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    headless_reset();
    start_up();
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = random() % 100 < 35 ? RED : EMPTY;
    timeline_steps_begin();
    run_start();
    for (std::uint32_t n = 0; n < HISTORY_GENERATIONS + 1000; ++n)
        run_one_generation();
    run_finish();
}

void history_populations_read(benchmark::State& state)
{
    full_history();
    std::int64_t cells = 0;
    for (auto _ : state)
        history_populations([](void* to, std::uint32_t, int red, int green) { *static_cast<std::int64_t*>(to) += red + green; },
                            &cells);
    benchmark::DoNotOptimize(cells);
    state.counters["generations"] = double(history_length() + 1);
}
BENCHMARK(history_populations_read)->Unit(benchmark::kMillisecond);

void plot_drawn(benchmark::State& state)
{
    full_history();
    for (auto _ : state)
        draw_history_plot(nullptr);
    state.counters["generations"] = double(history_length() + 1);
}
BENCHMARK(plot_drawn)->Unit(benchmark::kMillisecond);
}  // namespace
