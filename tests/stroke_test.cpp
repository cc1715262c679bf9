// Strokes faster than the loop's readings: every position the window system
// reported between two readings reaches the control loop in order, and the
// loop's pitch and release tests act on each of them, as on a machine whose
// loop read the mouse far faster than it reported. Reports a pixel apart
// paint a cell each pitch; reports several pitches apart (a finger, a fast
// mouse) paint the cells on the line between them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/control_loop.h"
#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "tests/named_case.h"
#include "tests/scripted_mouse.h"
#include "view/geometry.h"

namespace {
using Cell = std::pair<int, int>;

// Reports one pixel apart from (x0, y0) to (x1, y1), the buttons held.
std::vector<Report> line(int x0, int y0, int x1, int y1, std::uint16_t buttons)
{
    std::vector<Report> out;
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        out.push_back({x0 + (x1 - x0) * i / (steps ? steps : 1), y0 + (y1 - y0) * i / (steps ? steps : 1),
                       buttons});
    return out;
}

// Reports every `step` pixels from (x0, y) to (x1, y), the last at x1.
std::vector<Report> spaced(int x0, int x1, int y, int step, std::uint16_t buttons)
{
    std::vector<Report> out;
    for (int x = x0; x < x1; x += step)
        out.push_back({x, y, buttons});
    out.push_back({x1, y, buttons});
    return out;
}

std::vector<Report> joined(std::vector<std::vector<Report>> parts)
{
    std::vector<Report> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct StrokeCase : NamedCase {
    std::int16_t zoom;
    std::vector<Report> reports;  // all between two readings; released at the end
    std::vector<Cell> cells;      // the red cells afterwards
};

std::vector<Cell> row(int first, int last, int r)
{
    std::vector<Cell> out;
    for (int c = first; c <= last; ++c)
        out.push_back({c, r});
    return out;
}

std::vector<Cell> joined_cells(std::vector<Cell> a, std::vector<Cell> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Cell> diagonal(int first, int last)
{
    std::vector<Cell> out;
    for (int c = first; c <= last; ++c)
        out.push_back({c, c});
    return out;
}

class Strokes : public ::testing::TestWithParam<StrokeCase> {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
    }
};

TEST_P(Strokes, PaintTheCellsOfEveryReportedPosition)
{
    const StrokeCase& c = GetParam();
    zoom = c.zoom;
    const Report& last = c.reports.back();
    ScriptStep stroke = hold(last.x, last.y, 0, 4 * std::uint32_t(c.reports.size()) + 10, "stroke");
    stroke.reports = c.reports;
    stroke.ms_per_poll = 0;  // the loop reads far faster than the mouse reports: nothing ages
    headless_add(stroke);
    click(EXIT_BUTTON, "Exit");
    control_loop();
    std::vector<Cell> live;
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (field[cell_index(x, y)] != EMPTY) {
                EXPECT_EQ(field[cell_index(x, y)], RED) << x << "," << y;
                live.push_back({x, y});
            }
    std::vector<Cell> want = c.cells;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(live, want);
}

// Cells written "x,y x,y ...".
std::vector<Cell> cells_of(const char* text)
{
    std::vector<Cell> out;
    std::istringstream in(text);
    int x = 0, y = 0;
    char comma = 0;
    while (in >> x >> comma >> y)
        out.push_back({x, y});
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    ControlLoop, Strokes,
    ::testing::Values(
        // A press on cell (0, 0), then a pixel a report along the top row.
        StrokeCase{{"FastRowAtOneToOne"}, 1, line(42, 42, 281, 42, BUTTON_LEFT), row(0, 59, 0)},
        StrokeCase{{"FastDiagonal"}, 1, line(42, 42, 122, 122, BUTTON_LEFT), diagonal(0, 20)},
        // Every visible cell of a row, across the whole view.
        StrokeCase{{"WholeRowAtTwoToOne"}, 2, line(40, 45, 439, 45, BUTTON_LEFT), row(0, 49, 0)},
        StrokeCase{{"WholeRowAtFiveToOne"}, 5, line(40, 45, 439, 45, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"WholeRowAtTenToOne"}, 10, line(40, 45, 439, 45, BUTTON_LEFT), row(0, 9, 0)},
        // Out of the view on the right and back: the cells passed again on
        // the way back are toggled off, and painting goes on to the left.
        StrokeCase{{"LeavesTheViewAndComesBack"},
                   1,
                   joined({line(430, 200, 470, 200, BUTTON_LEFT), line(469, 200, 400, 200, BUTTON_LEFT)}),
                   row(90, 96, 40)},
        // Up out of the top of the view: nothing is painted outside it.
        StrokeCase{{"LeavesTheViewAtTheTop"}, 1, line(200, 50, 200, 20, BUTTON_LEFT),
                   {{40, 0}, {40, 1}, {40, 2}}},
        // 20 cells of row 0 with reports 1, 2, 4, 8 and 12 pixels apart at
        // 1:1 (pitch 4), and 1, 8, 20, 40 and 60 apart at 5:1 (pitch 20).
        StrokeCase{{"Row20AtOneToOneEvery1"}, 1, spaced(42, 42 + 4 * 19, 42, 1, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtOneToOneEvery2"}, 1, spaced(42, 42 + 4 * 19, 42, 2, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtOneToOneEvery4"}, 1, spaced(42, 42 + 4 * 19, 42, 4, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtOneToOneEvery8"}, 1, spaced(42, 42 + 4 * 19, 42, 8, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtOneToOneEvery12"}, 1, spaced(41, 41 + 4 * 19, 42, 12, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtFiveToOneEvery1"}, 5, spaced(45, 45 + 20 * 19, 45, 1, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtFiveToOneEvery8"}, 5, spaced(45, 45 + 20 * 19, 45, 8, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtFiveToOneEvery20"}, 5, spaced(45, 45 + 20 * 19, 45, 20, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtFiveToOneEvery40"}, 5, spaced(45, 45 + 20 * 19, 45, 40, BUTTON_LEFT), row(0, 19, 0)},
        StrokeCase{{"Row20AtFiveToOneEvery60"}, 5, spaced(45, 45 + 20 * 19, 45, 60, BUTTON_LEFT), row(0, 19, 0)},
        // One jump along a diagonal and one down a column: every cell between.
        StrokeCase{{"JumpAlongADiagonal"}, 1, {{42, 42, BUTTON_LEFT}, {122, 122, BUTTON_LEFT}}, diagonal(0, 20)},
        StrokeCase{{"JumpDownAColumn"}, 2, {{45, 45, BUTTON_LEFT}, {45, 45 + 8 * 9, BUTTON_LEFT}},
                   {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
        // A jump that ends outside the view paints up to its edge, and no more.
        StrokeCase{{"JumpOutOfTheView"}, 1, {{422, 200, BUTTON_LEFT}, {470, 200, BUTTON_LEFT}}, row(95, 99, 40)},
        // A jump back over painted cells toggles them off again, each once.
        StrokeCase{{"JumpBackOverTheStroke"}, 1, {{42, 42, BUTTON_LEFT}, {82, 42, BUTTON_LEFT}, {58, 42, BUTTON_LEFT}},
                   joined_cells(row(0, 3, 0), {{10, 0}})},
        // A release far from the last reading paints nothing more.
        StrokeCase{{"ReleaseAfterAJump"}, 1, {{42, 42, BUTTON_LEFT}, {82, 42, 0}}, {{0, 0}}},
        // Slow strokes, a pixel a report, at slants and with a turn: the
        // cells they painted before jumps were filled in, exactly.
        StrokeCase{{"SlowSlantAtOneToOne"}, 1, line(42, 42, 281, 101, BUTTON_LEFT),
                   cells_of("0,0 1,0 2,0 3,1 4,1 5,1 6,1 7,2 8,2 9,2 10,2 11,3 12,3 13,3 14,3 15,4 16,4 17,4 18,4 19,5 20,5 21,5 22,5 23,6 24,6 25,6 26,6 27,7 28,7 29,7 30,7 31,8 32,8 33,8 34,8 35,9 36,9 37,9 38,9 39,10 40,10 41,10 42,10 43,11 44,11 45,11 46,11 47,12 48,12 49,12 50,12 51,13 52,13 53,13 54,13 55,14 56,14 57,14 58,14 59,15")},
        StrokeCase{{"SlowSlantAtFiveToOne"}, 5, line(45, 50, 439, 230, BUTTON_LEFT),
                   cells_of("0,0 1,0 2,1 3,1 4,2 5,2 6,3 7,3 8,4 9,4 10,5 11,5 12,5 13,6 14,6 15,7 16,7 17,8 18,8 19,9")},
        StrokeCase{{"SlowTurnAtTwoToOne"},
                   2,
                   joined({line(60, 300, 200, 250, BUTTON_LEFT), line(200, 250, 100, 100, BUTTON_LEFT)}),
                   cells_of("2,32 3,32 4,31 5,31 6,31 7,7 7,30 8,8 8,9 8,30 9,10 9,30 10,11 10,12 10,29 11,13 11,29 12,14 12,15 12,29 13,16 13,28 14,17 14,18 14,28 15,19 15,27 16,20 16,21 16,27 17,22 17,27 18,23 18,24 18,26 19,25 19,26")},
        // Two clicks, each pressed and released between two readings.
        StrokeCase{{"ClicksBetweenTwoReadings"},
                   1,
                   {{100, 100, BUTTON_LEFT}, {100, 100, 0}, {200, 100, BUTTON_LEFT}, {200, 100, 0}},
                   {{15, 15}, {40, 15}}}),
    case_name);
}  // namespace
