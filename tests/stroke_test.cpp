// Strokes faster than the loop's readings: every position the window system
// reported between two readings reaches the control loop in order, and the
// loop's pitch and release tests act on each of them, as on a machine whose
// loop read the mouse far faster than it reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
        // Two clicks, each pressed and released between two readings.
        StrokeCase{{"ClicksBetweenTwoReadings"},
                   1,
                   {{100, 100, BUTTON_LEFT}, {100, 100, 0}, {200, 100, BUTTON_LEFT}, {200, 100, 0}},
                   {{15, 15}, {40, 15}}}),
    case_name);
}  // namespace
