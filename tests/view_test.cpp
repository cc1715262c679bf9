// The view: the grid at each zoom, painting one square, the full redraw at any
// origin and the differential redraw that paints only the squares that changed.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "screen_check.h"
#include "ui/graphics.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"
#include "view/run.h"

namespace {
struct ZoomCase {
    std::int16_t zoom;
    int pitch;
};
const ZoomCase zooms[] = {{1, 4}, {2, 8}, {5, 20}, {10, 40}};

class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
    }
    void TearDown() override { shut_down(); }
};

void set_cell(int x, int y, std::uint8_t value) { field[cell_index(x, y)] = value; }

void full_redraw()
{
    clear_shown();
    draw_grid();
    draw_field();
}

// The colour filling the whole interior of the square with grid corner (sx, sy);
// -1 when the interior is not of one colour.
int interior_colour(int sx, int sy, int pitch)
{
    const int c = screen_pixels[sy + 1][sx + 1];
    if (count_colour({sx + 1, sy + 1, sx + pitch - 1, sy + pitch - 1}, std::uint8_t(c)) !=
        (pitch - 1) * (pitch - 1))
        return -1;
    return c;
}
}  // namespace

TEST_F(View, GridLinesEveryPitchFrameIncluded)
{
    for (const ZoomCase z : zooms) {
        SCOPED_TRACE("zoom " + std::to_string(z.zoom));
        setfillstyle(SOLID_FILL, 7);
        bar(0, 0, 639, 479);
        zoom = z.zoom;
        const Snapshot before = take_snapshot();
        draw_grid();
        for (int y = 40; y <= 440; ++y)
            for (int x = 40; x <= 440; ++x) {
                const bool on_line = (x - 40) % z.pitch == 0 || (y - 40) % z.pitch == 0;
                ASSERT_EQ(screen_pixels[y][x], on_line ? 0 : 15) << x << "," << y;
            }
        EXPECT_EQ(changed_outside(before, {40, 40, 440, 440}), "");
        EXPECT_EQ(count_colour({40, 41, 440, 41}, 0), 100 / z.zoom + 1) << "vertical lines";
        EXPECT_EQ(count_colour({41, 40, 41, 440}, 0), 100 / z.zoom + 1) << "horizontal lines";

        // It leaves the fill white and the drawing colour black.
        bar(600, 450, 600, 450);
        line(601, 450, 601, 450);
        EXPECT_EQ(screen_pixels[450][600], COLOUR_WHITE);
        EXPECT_EQ(screen_pixels[450][601], COLOUR_BLACK);
    }
}

TEST_F(View, CellPaintsExactlyTheInteriorOfItsSquare)
{
    struct Case {
        std::int16_t zoom, x, y;
        Rect interior;
    };
    const Case cases[] = {
        {1, 40, 40, {41, 41, 43, 43}},       {2, 40, 40, {41, 41, 47, 47}},
        {5, 40, 40, {41, 41, 59, 59}},       {10, 40, 40, {41, 41, 79, 79}},
        {2, 432, 432, {433, 433, 439, 439}},  // the last square ends on the frame
        {1, 436, 40, {437, 41, 439, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " at " + std::to_string(c.x));
        zoom = c.zoom;
        draw_grid();
        const Snapshot before = take_snapshot();
        draw_cell(c.x, c.y, 4);
        const Rect& r = c.interior;
        EXPECT_EQ(count_colour(r, 4), (r.right - r.left + 1) * (r.bottom - r.top + 1));
        EXPECT_EQ(changed_outside(before, r), "");
        bar(600, 450, 600, 450);  // the fill stays in the cell's colour
        EXPECT_EQ(screen_pixels[450][600], COLOUR_RED);
    }
}

// The full redraw at each zoom and origin: each live cell at its square, and
// nothing coloured anywhere else.
TEST_F(View, FullRedrawPutsEachVisibleCellAtItsSquare)
{
    struct Placed {
        int x, y;
        std::uint8_t race;
        int sx, sy;  // grid corner of its square; -1 when it is out of view
    };
    struct Case {
        std::int16_t zoom, view_x, view_y;
        std::vector<Placed> cells;
    };
    const Case cases[] = {
        {1, 0, 0, {{0, 0, RED, 40, 40}, {99, 99, GREEN, 436, 436}, {10, 20, RED, 80, 120}}},
        // The whole torus turned: (30, 70) top left, (29, 69) bottom right.
        {1, 30, 70, {{30, 70, RED, 40, 40}, {29, 69, GREEN, 436, 436}, {0, 0, RED, 320, 160}}},
        {2, 0, 0, {{49, 49, GREEN, 432, 432}, {50, 0, RED, -1, -1}, {0, 50, RED, -1, -1}}},
        {5, 90, 0, {{95, 3, RED, 140, 100}, {50, 3, GREEN, -1, -1}, {9, 19, GREEN, 420, 420}}},
        // Across the seam: columns 95..99 then 0..4.
        {10, 95, 0,
         {{99, 0, RED, 200, 40}, {0, 0, GREEN, 240, 40}, {4, 9, RED, 400, 400},
          {5, 0, GREEN, -1, -1}, {94, 0, GREEN, -1, -1}}},
        {10, 0, 95, {{0, 99, RED, 40, 200}, {0, 4, GREEN, 40, 400}, {0, 5, RED, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " origin " + std::to_string(c.view_x) +
                     "," + std::to_string(c.view_y));
        clear_field();
        zoom = c.zoom, view_x = c.view_x, view_y = c.view_y;
        int visible = 0;
        for (const Placed& p : c.cells) {
            set_cell(p.x, p.y, p.race);
            visible += p.sx >= 0;
        }
        full_redraw();
        const int pitch = 4 * c.zoom, d = pitch - 1;
        for (const Placed& p : c.cells) {
            if (p.sx >= 0) {
                EXPECT_EQ(interior_colour(p.sx, p.sy, pitch), p.race == RED ? 4 : 2)
                    << "cell " << p.x << "," << p.y;
            }
        }
        const Rect view{40, 40, 440, 440};
        EXPECT_EQ(count_colour(view, 4) + count_colour(view, 2), visible * d * d);
        for (int k = 0; k < FIELD_CELLS; ++k)
            ASSERT_EQ(shown[k], EMPTY) << "draw_field wrote shown";
    }
}

// Painting only the changes, checked against a view flooded with a colour the
// view never uses: a square keeps it unless draw_field paints it.
TEST_F(View, DifferentialRedrawPaintsExactlyTheChangedSquares)
{
    constexpr std::uint8_t UNTOUCHED = 9;
    zoom = 2, view_x = 97, view_y = 40;  // visible columns 97..99, 0..46; rows 40..89
    const int pitch = 8, d = 7;
    struct Cell {
        int x, y;
        std::uint8_t now, before;
        int colour;  // what its square shows afterwards
    };
    const Cell cells[] = {
        {97, 40, RED, RED, UNTOUCHED},  {99, 41, RED, GREEN, 4},  // no white step between
        {0, 42, EMPTY, RED, 15},        {1, 43, GREEN, EMPTY, 2},
        {46, 89, GREEN, RED, 2},        {2, 44, 3, EMPTY, UNTOUCHED},  // an odd value
        {3, 45, EMPTY, 3, 15},          {4, 46, RED, 3, 4},
        {50, 50, RED, EMPTY, UNTOUCHED},  // out of view
    };
    clear_field();
    clear_shown();
    for (const Cell& c : cells) {
        field[cell_index(c.x, c.y)] = c.now;
        shown[cell_index(c.x, c.y)] = c.before;
    }
    const std::vector<std::uint8_t> shown_before(shown, shown + FIELD_CELLS);
    for (int round = 0; round < 2; ++round) {  // twice in a row: the same squares again
        SCOPED_TRACE("call " + std::to_string(round + 1));
        setfillstyle(SOLID_FILL, UNTOUCHED);
        bar(0, 0, 639, 479);
        draw_field();
        int painted_squares = 0;
        for (const Cell& c : cells) {
            const int i = (c.x - view_x + 100) % 100, j = (c.y - view_y + 100) % 100;
            if (i >= 50 || j >= 50)
                continue;
            EXPECT_EQ(interior_colour(40 + i * pitch, 40 + j * pitch, pitch), c.colour)
                << "cell " << c.x << "," << c.y;
            painted_squares += c.colour != UNTOUCHED;
        }
        EXPECT_EQ(count_colour({0, 0, 639, 479}, UNTOUCHED), 640 * 480 - painted_squares * d * d);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(shown, shown + FIELD_CELLS), shown_before);

    // Equal field and shown: nothing to paint.
    copy_field_to_shown();
    setfillstyle(SOLID_FILL, UNTOUCHED);
    bar(0, 0, 639, 479);
    draw_field();
    EXPECT_EQ(count_colour({0, 0, 639, 479}, UNTOUCHED), 640 * 480);
}

// draw_field against the painting rule cell by cell with draw_cell, on random
// fields and pictures at every zoom and at origins that wrap: the same
// screen to the pixel (grid lines included, drawn over with a pattern), and
// the fill style left as the last painted square's colour.
TEST_F(View, DifferentialRedrawPaintsAsDrawCellWouldCellByCell)
{
    std::mt19937 random(14);
    auto flood_with_pattern = [] {
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                screen_pixels[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
    };
    const std::uint8_t values[] = {EMPTY, EMPTY, EMPTY, RED, RED, GREEN, 3, 255};
    const int origins[][2] = {{0, 0}, {97, 40}, {1, 99}, {50, 63}};
    for (const ZoomCase& z : zooms)
        for (const auto& origin : origins)
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE("zoom " + std::to_string(z.zoom) + ", origin " + std::to_string(origin[0]) + "," +
                             std::to_string(origin[1]) + ", round " + std::to_string(round));
                zoom = z.zoom, view_x = static_cast<std::int16_t>(origin[0]), view_y = static_cast<std::int16_t>(origin[1]);
                for (int k = 0; k < FIELD_CELLS; ++k) {
                    field[k] = values[random() % 8];
                    // Mostly equal, as after a generation; round 2 all equal.
                    shown[k] = round == 2 || random() % 4 != 0 ? field[k] : values[random() % 8];
                }
                // Reference: the rule of draw_field, column by column, row by row.
                flood_with_pattern();
                setfillstyle(SOLID_FILL, 9);
                const int visible = 100 / z.zoom;
                for (int i = 0; i < visible; ++i)
                    for (int j = 0; j < visible; ++j) {
                        const int k = (i + view_x) % 100 * 100 + (j + view_y) % 100;
                        const auto sx = static_cast<std::int16_t>(40 + i * z.pitch);
                        const auto sy = static_cast<std::int16_t>(40 + j * z.pitch);
                        if (field[k] == EMPTY && shown[k] != EMPTY)
                            draw_cell(sx, sy, 15);
                        if (field[k] == RED && shown[k] != RED)
                            draw_cell(sx, sy, 4);
                        if (field[k] == GREEN && shown[k] != GREEN)
                            draw_cell(sx, sy, 2);
                    }
                bar(0, 0, 0, 0);  // the fill style left behind, in pixel (0, 0)
                const Snapshot expected = take_snapshot();

                flood_with_pattern();
                setfillstyle(SOLID_FILL, 9);
                draw_field();
                bar(0, 0, 0, 0);
                ASSERT_EQ(changed_outside(expected, std::initializer_list<Rect>{}), "") << "(expected -> drawn)";
            }
}

// A zoom other than 1, 2, 5 and 10 fails the check where it stands and aborts.
TEST(ViewDeathTest, OtherZoomFailsTheCheck)
{
    // The line of the n-th check in a source file.
    auto check_line = [](const char* file, int n) {
        std::ifstream in(std::string(LIFE_SOURCE_DIR) + "/view/" + file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            if (text.find("CHECK(0)") != std::string::npos && n-- == 0)
                return line;
        return -1;
    };
    struct Case {
        const char* name;
        void (*operation)();
        const char* file;
        int nth;
    };
    const Case cases[] = {
        {"draw_grid", [] { draw_grid(); }, "run.cpp", 0},
        {"draw_field", [] { draw_field(); }, "run.cpp", 1},
        {"draw_cell", [] { draw_cell(40, 40, 4); }, "ring.cpp", 0},
    };
    for (const Case& c : cases)
        for (std::int16_t bad : {std::int16_t{3}, std::int16_t{0}, std::int16_t{-10}}) {
            SCOPED_TRACE(std::string(c.name) + " at zoom " + std::to_string(bad));
            const int line = check_line(c.file, c.nth);
            ASSERT_GT(line, 0);
            const std::string report = std::string("^Assertion failed: 0, file ") + c.file +
                                       ", line " + std::to_string(line) + "\n$";
            EXPECT_DEATH(
                {
                    headless_reset();
                    start_up();
                    zoom = bad;
                    c.operation();
                },
                report);
        }
}
