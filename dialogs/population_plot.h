// The population plot: the cells of each race over the steps of a run, drawn
// in the white box over the view in the program's colours and font.
#pragma once
#include <cstdint>

// The populations of one generation.
struct PopulationSample {
    std::int64_t step;
    std::int32_t red, green;
};

// What the plot shows besides the curves.
struct PlotMarks {
    bool two_races = false;          // the sum of both races drawn too, in black
    std::int64_t current_step = -1;  // marked by a line; -1 for none
    // The settled note (code page 866), or nullptr: drawn under the axis.
    const char* note = nullptr;
};

// Draws the samples (count of them, steps rising) in the white box over the
// view: red and green as the cells are, labelled axes, the current step's
// line and the note. A column of the plot that holds many samples shows the
// lowest to the highest of them, so no oscillation is lost however long the
// run. Nothing but the box's pixels is touched.
void draw_population_plot(const PopulationSample* samples, int count, const PlotMarks& marks);

// The settled note as the plot writes it (code page 866), into out: empty
// when the field is empty, a repeat when period > 0, nothing otherwise.
void population_plot_note(bool empty, std::int64_t cycle_start, std::uint64_t period, char* out,
                          unsigned size);
