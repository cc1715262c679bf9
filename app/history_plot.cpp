#include "app/history_plot.h"

#include <vector>

#include "app/modes.h"
#include "life/census.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "time/history.h"
#include "time/timeline.h"

namespace {
// Reserved once for the deepest history, so that a run's redraws allocate
// nothing.
std::vector<PopulationSample> samples;

void take_sample(void*, std::uint32_t step, int red, int green)
{
    samples.push_back({step, static_cast<std::int32_t>(red), static_cast<std::int32_t>(green)});
}

PopulationSample sample_on_screen(const BitField* in_bits)
{
    if (in_bits)
        return {step_count, population_of(in_bits->red), population_of(in_bits->green)};
    const Census c = census(field);
    return {step_count, static_cast<std::int32_t>(c.red), static_cast<std::int32_t>(c.green)};
}
}  // namespace

HistoryPlot history_plot(const BitField* in_bits)
{
    if (samples.capacity() == 0)
        samples.reserve(HISTORY_GENERATIONS + 1);
    samples.clear();
    history_populations(take_sample, nullptr);
    // After a run longer than the history the first generation stands far
    // before the others: the plot is of the latest ones, which follow one
    // another step by step.
    if (samples.size() >= 2 && samples[1].step != samples[0].step + 1)
        samples.erase(samples.begin());
    const bool in_history = timeline_on_cursor(in_bits);
    if (samples.empty())
        samples.push_back(sample_on_screen(in_bits));

    static char note[96];
    note[0] = '\0';
    PlotMarks marks;
    marks.two_races = two_races != 0;
    marks.current_step = in_history || samples.size() == 1 ? std::int64_t{step_count} : -1;
    TimelineNote settled;
    if (timeline_note(in_bits, settled))
        population_plot_note(settled.empty, settled.since, settled.period, note, sizeof note);
    marks.note = note[0] ? note : nullptr;
    return {samples.data(), static_cast<int>(samples.size()), marks};
}

void draw_history_plot(const BitField* in_bits)
{
    const HistoryPlot plot = history_plot(in_bits);
    draw_population_plot(plot.samples, plot.count, plot.marks);
}
