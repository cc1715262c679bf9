// The window title's cost on the window backend's clock: the check a run
// makes after every generation (window_title_tick, almost always nothing to do),
// and a refresh (counting the population, composing the text) with no
// window open. Neither needs a display.
#include <benchmark/benchmark.h>

#include "app/run_mode.h"
#include "app/startup.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "life/field.h"

namespace {
void title_tick_per_generation(benchmark::State& state)
{
    window_title_reset(gather_title_facts);
    for (auto _ : state)
        window_title_tick();
}
BENCHMARK(title_tick_per_generation);

void title_refresh_on_a_soup(benchmark::State& state)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = (k * 7919) % 100 < 35 ? RED : k % 13 == 0 ? GREEN : EMPTY;
    for (auto _ : state) {
        ++step_count;  // a new text each time
        window_title_refresh();
    }
}
BENCHMARK(title_refresh_on_a_soup);
}  // namespace
