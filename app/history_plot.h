// The population plot of the generations the history holds (G), drawn over
// the view: the page the control loop shows, and the plot a run keeps up to
// date while it goes on underneath.
#pragma once

#include "dialogs/population_plot.h"

struct BitField;

// What the plot shows: the red and green cells of every generation the
// history holds (the field on screen alone without a history; after a run
// longer than the history, the latest generations without the first), with two
// races on their sum too, the generation on screen marked and its settled
// note, if it is the history's. in_bits: the run's planes, as the timeline
// takes them (null outside a run). Gathered anew at each call; the samples
// stay until the next.
struct HistoryPlot {
    const PopulationSample* samples;
    int count;
    PlotMarks marks;
};
HistoryPlot history_plot(const BitField* in_bits);

// Draws it over the view.
void draw_history_plot(const BitField* in_bits);
