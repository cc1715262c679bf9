// The census as a picture: drawn on the program's screen with its own
// graphics operations and font, then written as the screen's indexed PNG.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "dialogs/plot_axes.h"
#include "platform/png_file.h"
#include "platform/screen.h"
#include "slot_tool/census_report.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/palette.h"

namespace {
constexpr int GLYPH_WIDTH = 8, GLYPH_HEIGHT = 16;

// The histogram's box: 50 columns of 10 pixels.
constexpr int COLUMNS = 50, COLUMN_WIDTH = 10;
constexpr int PLOT_LEFT = 88, PLOT_RIGHT = PLOT_LEFT + COLUMNS * COLUMN_WIDTH;  // 588
constexpr int PLOT_TOP = 84, PLOT_BOTTOM = 296;

// The histogram shares the first two colours with the outcome bar, whose legend so explains the
// columns too.
constexpr std::int16_t EMPTY_COLOUR = COLOUR_DARK_GREY;
constexpr std::int16_t PERIODIC_COLOUR = COLOUR_BLUE;
constexpr std::int16_t RUNNING_COLOUR = COLOUR_LIGHT_MAGENTA;
constexpr std::int16_t MEDIAN_COLOUR = COLOUR_RED;
constexpr std::int16_t TENTH_COLOUR = COLOUR_BROWN;

std::int16_t px(int v) { return static_cast<std::int16_t>(v); }

void fill(int left, int top, int right, int bottom, std::int16_t colour)
{
    setfillstyle(SOLID_FILL, colour);
    bar(px(left), px(top), px(right), px(bottom));
}

void draw_line(int x1, int y1, int x2, int y2, std::int16_t colour)
{
    setcolor(colour);
    line(px(x1), px(y1), px(x2), px(y2));
}

void text_at(const std::string& text, int x, int y) { draw_text(text.c_str(), px(x), px(y)); }

// Text centred on x.
void text_centred(const std::string& text, int x, int y)
{
    // Half the text's width goes to each side: 6 characters are 48 pixels wide and start 24 left
    // of x.
    text_at(text, x - static_cast<int>(text.size()) * GLYPH_WIDTH / 2, y);
}

// Text ending at x.
void text_right(const std::string& text, int x, int y)
{
    text_at(text, x - static_cast<int>(text.size()) * GLYPH_WIDTH, y);
}

// A dashed vertical line at x over the histogram, with its label above.
void mark(int x, std::int16_t colour, const std::string& label, int label_y)
{
    // A dash starts every 6 rows and ends 3 rows further down; the last, from 294, is cut at 295
    // to stay above the axis.
    for (int y = PLOT_TOP; y < PLOT_BOTTOM; y += 6)
        draw_line(x, y, x, std::min(y + 3, PLOT_BOTTOM - 1), colour);
    fill(x - 3, label_y + 4, x + 3, label_y + 10, colour);
    // The label stands right of the line unless it would come within 8 pixels of the screen's
    // edge; then it ends left of the line.
    if (x + 6 + static_cast<int>(label.size()) * GLYPH_WIDTH < SCREEN_WIDTH - 8)
        text_at(label, x + 6, label_y);
    else
        text_right(label, x - 6, label_y);
}

void draw_histogram(const CensusSummary& s)
{
    // The generation settled at latest sets the width, plus one because generations count from 0.
    // At least COLUMNS is asked for, so that a column covers one generation or more.
    fill(PLOT_LEFT, PLOT_TOP, PLOT_RIGHT, PLOT_BOTTOM, COLOUR_WHITE);
    // The generations across, a whole number for each column.
    std::int64_t span =
        plot_round_up(std::max<std::int64_t>(s.settled.empty() ? 1 : s.settled.rbegin()->first + 1, COLUMNS));
    // Rounds up to a multiple of COLUMNS and leaves a multiple as it is: 120 grows by 30 to 150,
    // which gives 3 generations a column.
    span += (COLUMNS - span % COLUMNS) % COLUMNS;
    const std::int64_t per_column = span / COLUMNS;
    std::int64_t all[COLUMNS] = {}, empty[COLUMNS] = {};
    // With 3 generations a column, generation 7 falls in column 2. The limit keeps the index
    // inside the arrays.
    auto column_of = [&](std::int64_t g) { return std::min<std::int64_t>(g / per_column, COLUMNS - 1); };
    for (const auto& [g, count] : s.settled)
        all[column_of(g)] += count;
    for (const auto& [g, count] : s.emptied)
        empty[column_of(g)] += count;
    // Starting at 1 gives plot_round_up a positive count even when no soup has settled.
    std::int64_t highest = 1;
    for (std::int64_t c : all)
        highest = std::max(highest, c);
    const std::int64_t top = plot_round_up(highest);
    const int height = PLOT_BOTTOM - PLOT_TOP;
    // Each column's empty soups at the bottom, the periodic ones above them.
    for (int c = 0; c < COLUMNS; ++c) {
        if (all[c] == 0)
            continue;
        // Heights are scaled to 212 rows: 30 soups under a top of 100 give 30 * 212 / 100 = 63. A
        // count above zero gets at least one row, so that rare generations stay visible.
        const int h = std::max(1, static_cast<int>(all[c] * height / top));
        const int h_empty = empty[c] == 0 ? 0 : std::max(1, static_cast<int>(empty[c] * height / top));
        // The first column runs from 89 to 97 and the second starts at 99, which leaves a gap
        // between them.
        const int left = PLOT_LEFT + c * COLUMN_WIDTH + 1, right = left + COLUMN_WIDTH - 2;
        // With h 63 and h_empty 20 the periodic part covers rows 233 to 275 and the empty part 276
        // to 295. When both heights are equal there is no periodic part, and its top would lie
        // below its bottom.
        if (h > h_empty)
            fill(left, PLOT_BOTTOM - h, right, PLOT_BOTTOM - 1 - h_empty, PERIODIC_COLOUR);
        if (h_empty > 0)
            fill(left, PLOT_BOTTOM - h_empty, right, PLOT_BOTTOM - 1, EMPTY_COLOUR);
    }
    // Axes, ticks and their numbers.
    draw_line(PLOT_LEFT, PLOT_TOP, PLOT_LEFT, PLOT_BOTTOM, COLOUR_BLACK);
    draw_line(PLOT_LEFT, PLOT_BOTTOM, PLOT_RIGHT, PLOT_BOTTOM, COLOUR_BLACK);
    // Six ticks on each axis divide it into fifths. The span is a multiple of 50, so the numbers
    // across are exact; those upwards are rounded down when top is not a multiple of 5.
    for (int k = 0; k <= 5; ++k) {
        const int x = PLOT_LEFT + k * (PLOT_RIGHT - PLOT_LEFT) / 5;
        draw_line(x, PLOT_BOTTOM, x, PLOT_BOTTOM + 4, COLOUR_BLACK);
        text_centred(plot_axis_number(span * k / 5), x, PLOT_BOTTOM + 6);
        const int y = PLOT_BOTTOM - k * height / 5;
        draw_line(PLOT_LEFT - 4, y, PLOT_LEFT, y, COLOUR_BLACK);
        // The dotted guide lines go over the finished columns; k = 0 has none because the axis is
        // there.
        if (k > 0)
            for (int gx = PLOT_LEFT + 2; gx < PLOT_RIGHT; gx += 4)
                putpixel(px(gx), px(y), COLOUR_LIGHT_GREY);
        text_right(plot_axis_number(top * k / 5), PLOT_LEFT - 6, y - GLYPH_HEIGHT / 2);
    }
    text_centred("generation at which the soup settled (" + plot_axis_number(per_column) + " a column)",
                 (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 24);
    text_at("soups", PLOT_LEFT - 5 * GLYPH_WIDTH / 2, PLOT_TOP - GLYPH_HEIGHT - 6);
    // The marks need at least one settled soup, since there is no percentile of nothing.
    if (!s.settled.empty()) {
        auto x_of = [&](std::int64_t g) {
            // Multiplied before dividing, in 64 bits, to keep the fraction: generation 60 of a
            // span of 150 lies at 88 + 60 * 500 / 150 = 288.
            return PLOT_LEFT + static_cast<int>(std::min<std::int64_t>(g, span) * (PLOT_RIGHT - PLOT_LEFT) / span);
        };
        const std::int64_t median = settled_percentile(s, 50), tenth = settled_percentile(s, 90);
        // The two labels have rows of their own, at 62 and 44, so they stay readable when the
        // marks are close together.
        mark(x_of(median), MEDIAN_COLOUR, "median " + std::to_string(median), PLOT_TOP - GLYPH_HEIGHT - 6);
        mark(x_of(tenth), TENTH_COLOUR, "90% " + std::to_string(tenth), PLOT_TOP - 2 * GLYPH_HEIGHT - 8);
    }
}

struct Share {
    const char* name;
    std::int64_t count;
    std::int16_t colour;
};

// One bar of shares across the width, its legend under it.
void draw_shares(const char* title, const Share* shares, int count, std::int64_t whole, int top)
{
    constexpr int left = PLOT_LEFT, right = PLOT_RIGHT, height = 20;
    text_right(title, left - 8, top + 2);
    fill(left, top, right, top + height, COLOUR_WHITE);
    int x = left;
    std::int64_t so_far = 0;
    for (int k = 0; k < count; ++k) {
        // Each end comes from the running total, so rounding errors do not add up: three shares of
        // 1 in 3 end at 254, 421 and 588, where three widths of 166 would stop at 586.
        so_far += shares[k].count;
        // A whole of 0 leaves every end at the left edge, so the bar stays white and nothing is
        // divided by zero.
        const int end = left + static_cast<int>(whole > 0 ? so_far * (right - left) / whole : 0);
        // A share too small for a pixel is skipped here but still gets its legend entry.
        if (end > x)
            fill(x, top, end - 1, top + height, shares[k].colour);
        x = end;
    }
    setcolor(COLOUR_BLACK);
    // Four corners as x, y pairs, just outside the bar; the % 8 below leads the last side back to
    // the first corner.
    const std::int16_t frame[] = {px(left - 1), px(top - 1), px(right), px(top - 1), px(right), px(top + height + 1),
                                  px(left - 1), px(top + height + 1)};
    for (int k = 0; k < 4; ++k)
        line(frame[2 * k], frame[2 * k + 1], frame[(2 * k + 2) % 8], frame[(2 * k + 3) % 8]);
    int legend = left;
    for (int k = 0; k < count; ++k) {
        fill(legend, top + height + 8, legend + 9, top + height + 17, shares[k].colour);
        const std::string text = std::string(shares[k].name) + " " + share_text(shares[k].count, whole);
        text_at(text, legend + 14, top + height + 5);
        // The next entry starts after the colour box, the text and a gap: 10 characters take 14 +
        // 80 + 16 = 110 pixels.
        legend += 14 + static_cast<int>(text.size()) * GLYPH_WIDTH + 16;
    }
}
}  // namespace

// Needs fd open for writing and leaves it open here. On false, errno tells why, and
// finish_census_plot reads it at once.
bool write_census_plot(int fd, const CensusSummary& s, bool two_races, const std::string& title)
{
    std::int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    load_font();
    fill(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, COLOUR_LIGHT_GREY);
    // The title's lines, the soups counted at the end of the first.
    const std::size_t most = SCREEN_WIDTH / GLYPH_WIDTH - 2;
    const std::size_t split = title.find('\n');
    char count[64];
    std::snprintf(count, sizeof count, " (%lld soups)", static_cast<long long>(s.soups));
    // Without a newline split is npos, and substr then takes the whole title.
    text_at((title.substr(0, split) + count).substr(0, most), 8, 4);
    if (split != std::string::npos)
        text_at(title.substr(split + 1).substr(0, most), 8, 4 + GLYPH_HEIGHT);
    draw_histogram(s);
    const Share outcomes[] = {{"empty", s.outcomes[SOUP_EMPTY], EMPTY_COLOUR},
                              {"periodic", s.outcomes[SOUP_PERIODIC], PERIODIC_COLOUR},
                              {"running", s.outcomes[SOUP_RUNNING], RUNNING_COLOUR}};
    // The bar and its legend take rows 350 to about 390, clear of the histogram's caption above
    // and of the second bar at 410.
    draw_shares("outcome", outcomes, 3, s.soups, 350);
    if (two_races) {
        const Share races[] = {{"red only", s.red_only, COLOUR_RED},
                               {"green only", s.green_only, COLOUR_GREEN},
                               {"both", s.both, COLOUR_YELLOW},
                               {"neither", s.neither, COLOUR_WHITE}};
        draw_shares("races", races, 4, s.soups, 410);
    }
    const bool written = png_write_screen_to(fd);
    // Kept across closegraph, which may change errno before the caller reads it.
    const int error = errno;
    closegraph();
    errno = error;
    return written;
}
