// The mode marks: the two-race title and red tick, the yellow turbo mark and the
// corner glyph, each drawn and cleared within its own area only.
#include <gtest/gtest.h>

#include <cstring>

#include "app/modes.h"
#include "app/startup.h"
#include "platform/headless/headless.h"
#include "screen_check.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/palette.h"

namespace {
// Draws and clears the marks on the headless screen, then checks both the pixels inside a mark's
// area and that nothing outside it changed. A test takes a snapshot, calls one drawing routine and
// passes the snapshot with the permitted areas to changed_outside, which gives an empty string
// when the rest is untouched. The rectangles include their right and bottom edges, and the tick
// and turbo areas share row 195.
const Rect title_strip{0, 0, 480, 16};
const Rect tick_area{470, 163, 485, 195};
const Rect turbo_area{470, 195, 485, 221};

class Modes : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
        load_font();
    }
    void TearDown() override { shut_down(); }
};

bool all_grey(const Rect& r)
{
    // Both edges belong to the rectangle, hence the + 1 on each side: the title strip is 481 by
    // 17, so 8177 pixels must have colour 7.
    return count_colour(r, 7) == (r.right - r.left + 1) * (r.bottom - r.top + 1);
}

std::string text_of(const Rect& r)
{
    // Joins the bounds as "left,top-right,bottom", so one comparison checks all four and a failure
    // prints them together.
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}
}  // namespace

// Before start-up both switches are off; start-up turns turbo on.
TEST(ModesAtLoad, BothSwitchesOff)
{
    // A plain TEST without the fixture, whose start_up would already have switched turbo on.
    EXPECT_EQ(two_races, 0);
    EXPECT_EQ(turbo, 0);
}

TEST_F(Modes, TwoRaceTitleAndTickComeAndGoLeavingTheTurboMark)
{
    draw_turbo_mark();
    setfillstyle(SOLID_FILL, 0);
    bar(300, 2, 420, 14);  // a run report left in the title strip
    // Taken after the turbo mark and the black bar are drawn, so both belong to the picture that
    // the toggle is compared with.
    const Snapshot off = take_snapshot();

    toggle_two_races();
    EXPECT_EQ(two_races, 1);
    EXPECT_EQ(changed_outside(off, {title_strip, tick_area}), "");
    // The title: 18 characters of black ink from x = 0, the report wiped.
    EXPECT_GT(count_colour({0, 0, 143, 15}, 0), 18 * 8);
    // Eighteen characters, 8 pixels wide, end at x = 143. Black from 144 on could only be left
    // from the report bar at 300 to 420.
    EXPECT_EQ(count_colour({144, 0, 480, 16}, 0), 0);
    EXPECT_EQ(count_colour({0, 16, 480, 16}, 0), 0);
    EXPECT_EQ(text_of(bounds_of_colour(4)), "471,164-484,189");  // the tick, red
    for (auto [x, y] : {std::pair{471, 170}, {476, 189}, {484, 164}, {476, 183}})
        EXPECT_EQ(screen_pixels[y][x], COLOUR_RED) << x << "," << y;
    EXPECT_EQ(count_colour({470, 195, 485, 195}, 4), 0);

    // A second baseline, with the marks showing, for the way back.
    const Snapshot on = take_snapshot();
    toggle_two_races();
    EXPECT_EQ(two_races, 0);
    EXPECT_TRUE(all_grey(title_strip));
    EXPECT_TRUE(all_grey(tick_area));
    EXPECT_EQ(changed_outside(on, {title_strip, tick_area}), "");
    EXPECT_EQ(text_of(bounds_of_colour(14)), "471,196-483,220") << "the turbo mark stays";
}

TEST_F(Modes, TurboMarkComesAndGoesLeavingTheTwoRaceMarks)
{
    for (int two_race_mode = 0; two_race_mode < 2; ++two_race_mode) {
        SCOPED_TRACE(two_race_mode ? "two-race mode" : "one-race mode");
        if (two_race_mode)
            toggle_two_races();
        // draw_turbo_mark follows this switch: the same call draws the mark at 1 and wipes it at
        // 0. The second pass must set it again because the first ended with 0.
        turbo = 1;
        const Snapshot before = take_snapshot();
        draw_turbo_mark();
        EXPECT_EQ(changed_outside(before, turbo_area), "");
        EXPECT_EQ(text_of(bounds_of_colour(14)), "471,196-483,220");
        for (auto [x, y] : {std::pair{471, 220}, {483, 209}, {477, 209}, {483, 196}, {473, 211},
                            {481, 209}})
            EXPECT_EQ(screen_pixels[y][x], COLOUR_YELLOW) << x << "," << y;

        turbo = 0;
        const Snapshot on = take_snapshot();
        draw_turbo_mark();
        // The wiped area includes row 195, shared with the tick's area. The tick's ink ends at row
        // 189, so it survives.
        EXPECT_TRUE(all_grey(turbo_area));
        EXPECT_EQ(changed_outside(on, turbo_area), "");
        if (two_race_mode) {
            EXPECT_EQ(text_of(bounds_of_colour(4)), "471,164-484,189") << "the tick stays";
        }
    }
}

TEST_F(Modes, CornerGlyphShowsItsTopTenRows)
{
    // With every bit inked, rows 470 to 479 show 10 of the glyph's 16 rows, 8 pixels each: exactly
    // 80.
    std::memset(glyph_table[255], 0xFF, 16);
    const Snapshot before = take_snapshot();
    draw_corner_glyph();
    EXPECT_EQ(count_colour({1, 470, 8, 479}, 0), 80);
    EXPECT_EQ(changed_outside(before, {1, 470, 8, 479}), "");

    // The shipped mark has ink there.
    load_font();
    // Paints out the solid block, so ink counted next comes from the reloaded glyph. The bar is
    // wider than the glyph, and the last comparison relies on grey being the background there.
    setfillstyle(SOLID_FILL, 7);
    bar(0, 460, 20, 479);
    draw_corner_glyph();
    EXPECT_GT(count_colour({1, 470, 8, 479}, 0), 0);
    EXPECT_EQ(changed_outside(before, {1, 470, 8, 479}), "");
}
