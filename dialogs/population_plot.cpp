/*
 * Paints the populations of a run into the white box in layers: legend, grid and numbers, the
 * current step's line, the curves, and last the two axis lines, so that later parts cover earlier
 * ones. One vertical scale, rounded up from the highest value to be drawn, serves the grid and the
 * curves alike, and the steps from the first sample to the last are spread over the plot's width.
 * population_plot_note writes a text that can be handed back in as the marks' note.
 */
#include "dialogs/population_plot.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dialogs/plot_axes.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "words/words.h"

namespace {
constexpr int GLYPH_WIDTH = 8, GLYPH_HEIGHT = 16;

// The plot's frame inside the white box: room for five-digit numbers on the
// left, the legend above, the steps, the axis's name and the note below.
constexpr int PLOT_LEFT = DIALOG_LEFT + 56, PLOT_RIGHT = DIALOG_RIGHT - 10;
constexpr int PLOT_TOP = DIALOG_TOP + 64, PLOT_BOTTOM = DIALOG_BOTTOM - 72;
constexpr int PLOT_WIDTH = PLOT_RIGHT - PLOT_LEFT;
constexpr int PLOT_HEIGHT = PLOT_BOTTOM - PLOT_TOP;

constexpr std::int16_t SUM_COLOUR = COLOUR_BLACK;
constexpr std::int16_t CURRENT_COLOUR = COLOUR_BLUE;
constexpr std::int16_t GRID_COLOUR = COLOUR_LIGHT_GREY;

std::int16_t px(int v) { return static_cast<std::int16_t>(v); }

void draw_line(int x1, int y1, int x2, int y2, std::int16_t colour)
{
    setcolor(colour);
    line(px(x1), px(y1), px(x2), px(y2));
}

int text_width(const std::string& text) { return static_cast<int>(text.size()) * GLYPH_WIDTH; }
void text_at(const std::string& text, int x, int y) { draw_text(text.c_str(), px(x), px(y)); }

// One curve: each column of the plot that holds samples gets a line from the
// lowest to the highest of them, joined to the column before by a line from
// its last value to this one's first.
template <typename Value>
void draw_curve(const PopulationSample* samples, int count, std::int64_t first, std::int64_t span,
                std::int64_t top, Value value, std::int16_t colour)
{
    // Multiplies before dividing, as the quotient alone would be 0 for all but the last step. A
    // span of 0, as with a single sample, puts everything on the left edge.
    auto x_of = [&](std::int64_t step) {
        return PLOT_LEFT + static_cast<int>(span == 0 ? 0 : (step - first) * PLOT_WIDTH / span);
    };
    // Screen rows grow downwards, so values are taken off PLOT_BOTTOM; top must not be 0.
    auto y_of = [&](std::int64_t v) { return PLOT_BOTTOM - static_cast<int>(v * PLOT_HEIGHT / top); };
    // A last_x of -1 means that no column is drawn yet, so the first one is joined to nothing.
    int last_x = -1, last_y = 0;
    for (int i = 0; i < count;) {
        const int x = x_of(samples[i].step);
        std::int64_t low = value(samples[i]), high = low, entry = low, exit = low;
        // Takes in the samples that fall in this column, which works because steps rise. Values 3,
        // 9, 1, 4 give a line from 1 to 9, entered at 3 and left at 4.
        for (++i; i < count && x_of(samples[i].step) == x; ++i) {
            exit = value(samples[i]);
            low = std::min(low, exit);
            high = std::max(high, exit);
        }
        if (last_x >= 0)
            draw_line(last_x, last_y, x, y_of(entry), colour);
        draw_line(x, y_of(low), x, y_of(high), colour);
        last_x = x;
        last_y = y_of(exit);
    }
}

// A short line in the colour, then the word: one entry of the legend.
int legend_entry(int x, const char* word, std::int16_t colour)
{
    const int y = DIALOG_TOP + 4 + GLYPH_HEIGHT + 4;
    setfillstyle(SOLID_FILL, colour);
    bar(px(x), px(y + 7), px(x + 15), px(y + 9));
    text_at(word, x + 20, y);
    // Where the next entry starts: a word of five letters at x = 100 gives 100 + 20 + 40 + 16 =
    // 176.
    return x + 20 + text_width(word) + 16;
}
}  // namespace

void draw_population_plot(const PopulationSample* samples, int count, const PlotMarks& marks)
{
    const PlotWords& w = LANGUAGES[language()]->plot;
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
    text_at(w.title, DIALOG_LEFT + 8, DIALOG_TOP + 4);
    int legend = legend_entry(DIALOG_LEFT + 8, w.red, COLOUR_RED);
    legend = legend_entry(legend, w.green, COLOUR_GREEN);
    if (marks.two_races)
        legend_entry(legend, w.both, SUM_COLOUR);

    const std::int64_t first = count > 0 ? samples[0].step : 0;
    const std::int64_t last = count > 0 ? samples[count - 1].step : 0;
    // Starting at 1 keeps to what plot_round_up asks for; with no samples or no cells, top is 5
    // and the axes are still drawn.
    std::int64_t highest = 1;
    // The sum is widened to 64 bits before adding, so two large populations cannot overflow. It is
    // at least as high as either race, so all three curves fit under it.
    for (int i = 0; i < count; ++i)
        highest = std::max<std::int64_t>(
            highest, marks.two_races ? std::int64_t{samples[i].red} + samples[i].green
                                     : std::max(samples[i].red, samples[i].green));
    const std::int64_t top = plot_round_up(highest);

    // The cells up the side, a grid line at each fifth; the steps along.
    text_at(w.cells_axis, DIALOG_LEFT + 8, PLOT_TOP - GLYPH_HEIGHT - 8);
    for (int k = 0; k <= 5; ++k) {
        const int y = PLOT_BOTTOM - k * PLOT_HEIGHT / 5;
        if (k > 0)
            for (int x = PLOT_LEFT + 2; x < PLOT_RIGHT; x += 4)
                putpixel(px(x), px(y), GRID_COLOUR);
        draw_line(PLOT_LEFT - 4, y, PLOT_LEFT, y, COLOUR_BLACK);
        // Exact, since each top plot_round_up returns is a multiple of 5: 150 gives 0, 30, 60, 90,
        // 120, 150.
        const std::string number = plot_axis_number(top * k / 5);
        text_at(number, PLOT_LEFT - 6 - text_width(number), y - GLYPH_HEIGHT / 2);
    }
    const std::string from = plot_axis_number(first), to = plot_axis_number(last);
    text_at(from, PLOT_LEFT, PLOT_BOTTOM + 4);
    // With a single step the same number would otherwise stand at both ends.
    if (last != first)
        text_at(to, PLOT_RIGHT - text_width(to), PLOT_BOTTOM + 4);
    text_at(w.step_axis, (PLOT_LEFT + PLOT_RIGHT - text_width(w.step_axis)) / 2, PLOT_BOTTOM + 4 + GLYPH_HEIGHT);
    if (marks.note)
        text_at(marks.note, DIALOG_LEFT + 8, PLOT_BOTTOM + 12 + 2 * GLYPH_HEIGHT);

    // The current step's line under the curves, its number over the frame.
    const std::int64_t span = last - first;
    // A step outside the samples gets no line. Inside them x is worked out as in draw_curve, so
    // the line meets the curves at their own column.
    if (count > 0 && marks.current_step >= first && marks.current_step <= last) {
        const int x = PLOT_LEFT + static_cast<int>(span == 0 ? 0 : (marks.current_step - first) * PLOT_WIDTH / span);
        for (int y = PLOT_TOP; y < PLOT_BOTTOM; y += 4)
            draw_line(x, y, x, y + 1, CURRENT_COLOUR);
        const std::string step = std::to_string(marks.current_step);
        // Centred on the line, but pushed inwards near either end so that the number stays within
        // the frame.
        const int label = std::clamp(x - text_width(step) / 2, PLOT_LEFT, PLOT_RIGHT - text_width(step));
        text_at(step, label, PLOT_TOP - GLYPH_HEIGHT - 8);
    }
    // The sum goes first and red last. Where one race has died out the sum equals the other, and
    // that race's colour covers the black.
    if (marks.two_races)
        draw_curve(samples, count, first, span, top,
                   [](const PopulationSample& s) { return std::int64_t{s.red} + s.green; }, SUM_COLOUR);
    draw_curve(samples, count, first, span, top, [](const PopulationSample& s) { return std::int64_t{s.green}; },
               COLOUR_GREEN);
    draw_curve(samples, count, first, span, top, [](const PopulationSample& s) { return std::int64_t{s.red}; },
               COLOUR_RED);
    // Drawn after the curves, so a population of 0 does not paint over the axis.
    draw_line(PLOT_LEFT, PLOT_TOP, PLOT_LEFT, PLOT_BOTTOM, COLOUR_BLACK);
    draw_line(PLOT_LEFT, PLOT_BOTTOM, PLOT_RIGHT, PLOT_BOTTOM, COLOUR_BLACK);
}

void population_plot_note(bool empty, std::int64_t cycle_start, std::uint64_t period, char* out, unsigned size)
{
    const PlotWords& w = LANGUAGES[language()]->plot;
    if (size == 0)
        return;
    // Leaves an empty string when neither case below applies.
    out[0] = '\0';
    // An empty field is reported as empty even when period is above 0.
    if (empty)
        std::snprintf(out, size, "%s", w.settled_empty);
    else if (period > 0)
        std::snprintf(out, size, w.settled_repeat, static_cast<long>(cycle_start), static_cast<unsigned long>(period));
}
