// Push buttons: the bevel, the label's place raised and pressed, and tracking
// with its inclusive edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "platform/headless/headless.h"
#include "screen_check.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/palette.h"

namespace {
constexpr std::int16_t BX = 200, BY = 100;

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
        std::memset(glyph_table, 0, sizeof glyph_table);
        constexpr unsigned char L = 'L';
        glyph_table[L][0] = 0x80;   // a label whose only ink is its top-left pixel
        glyph_table[L][15] = 0x01;  // and its bottom-right one
    }
    void TearDown() override { shut_down(); }
};

// The bevel: two pixels on each side, lit on the top and left edges and dark on
// the bottom and right ones; where they meet, at the top-right and bottom-left
// corners, the diagonal splits them and a pixel on it is lit.
int bevel_colour(int dx, int dy, int lit, int dark)
{
    const int to_top_left = std::min(dx, dy), to_bottom_right = std::min(124 - dx, 22 - dy);
    if (to_top_left > 1 && to_bottom_right > 1)
        return 7;  // the face
    return to_top_left <= to_bottom_right ? lit : dark;
}

// Compares the button's rectangle with the look, the label being one 'L'.
void expect_look(int lit, int dark, int label_x, int label_y)
{
    for (int dy = 0; dy < 23; ++dy)
        for (int dx = 0; dx < 125; ++dx) {
            const int x = BX + dx, y = BY + dy;
            int want = bevel_colour(dx, dy, lit, dark);
            if ((x == label_x && y == label_y) || (x == label_x + 7 && y == label_y + 15))
                want = 0;
            ASSERT_EQ(screen_pixels[y][x], want) << "at offset " << dx << "," << dy;
        }
}
}  // namespace

TEST_F(Buttons, CreateCopiesTheLabelAndDrawsItRaised)
{
    char label[] = "L";
    const Snapshot before = take_snapshot();
    Button b;
    button_create(b, label, BX, BY);
    label[0] = 'X';
    EXPECT_STREQ(b.text, "L");
    EXPECT_NE(b.text, label);
    EXPECT_EQ(b.x, BX);
    EXPECT_EQ(b.y, BY);
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.face_colour, 7);
    EXPECT_EQ(b.shadow_colour, 1);
    EXPECT_EQ(b.light_colour, 11);
    expect_look(11, 1, BX + 4, BY + 4);
    EXPECT_EQ(changed_outside(before, {BX, BY, BX + 124, BY + 22}), "");

    // The fill is left at the face, the drawing colour at the dark edges.
    bar(600, 450, 600, 450);
    line(601, 450, 601, 450);
    EXPECT_EQ(screen_pixels[450][600], COLOUR_LIGHT_GREY);
    EXPECT_EQ(screen_pixels[450][601], COLOUR_BLUE);

    button_destroy(b);
    EXPECT_EQ(b.text, nullptr);
    expect_look(11, 1, BX + 4, BY + 4);  // the picture stays
}

TEST_F(Buttons, PressedLookSwapsTheEdgesAndShiftsTheLabel)
{
    Button b;
    button_create(b, "L", BX, BY);
    const Snapshot before = take_snapshot();
    button_draw_down(b);
    expect_look(1, 11, BX + 6, BY + 5);
    EXPECT_EQ(changed_outside(before, {BX, BY, BX + 124, BY + 22}), "");
    line(601, 450, 601, 450);
    EXPECT_EQ(screen_pixels[450][601], COLOUR_LIGHT_CYAN);
    button_draw_up(b);
    expect_look(11, 1, BX + 4, BY + 4);
    button_destroy(b);
}

TEST_F(Buttons, TrackingPressesInsideTheEdgesIncluded)
{
    struct Case {
        int px, py;
        std::int16_t state;
    };
    const Case cases[] = {
        {BX, BY, 1},           {BX + 124, BY + 22, 1}, {BX + 124, BY, 1}, {BX, BY + 22, 1},
        {BX + 125, BY, 0},     {BX, BY + 23, 0},       {BX - 1, BY, 0},   {BX, BY - 1, 0},
        {BX + 60, BY + 11, 1}, {-BX, -BY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        Button b;
        button_create(b, "L", BX, BY);
        EXPECT_EQ(button_track(b, std::int16_t(c.px), std::int16_t(c.py)), c.state);
        EXPECT_EQ(b.state, c.state);
        if (c.state == 1)
            expect_look(1, 11, BX + 6, BY + 5);
        else
            expect_look(11, 1, BX + 4, BY + 4);
        button_destroy(b);
    }
}

// Which tracking calls draw: every one inside, the first one outside after a press.
TEST_F(Buttons, TrackingRedrawsOnlyWhenPressedOrLeft)
{
    Button b;
    button_create(b, "L", BX, BY);
    auto scribble = [] { putpixel(BX + 60, BY + 11, 4); };
    auto scribbled = [] { return screen_pixels[BY + 11][BX + 60] == 4; };

    scribble();
    EXPECT_EQ(button_track(b, 0, 0), 0);
    EXPECT_TRUE(scribbled()) << "raised and outside: nothing drawn";

    EXPECT_EQ(button_track(b, BX + 1, BY + 1), 1);
    scribble();
    EXPECT_EQ(button_track(b, BX + 2, BY + 2), 1);
    EXPECT_FALSE(scribbled()) << "pressed again while inside";
    expect_look(1, 11, BX + 6, BY + 5);

    scribble();
    EXPECT_EQ(button_track(b, 0, 0), 0);
    EXPECT_FALSE(scribbled()) << "the point left: raised";
    expect_look(11, 1, BX + 4, BY + 4);

    scribble();
    EXPECT_EQ(button_track(b, 0, 0), 0);
    EXPECT_TRUE(scribbled()) << "outside once more: nothing drawn";
    button_destroy(b);
}

TEST_F(Buttons, NeighboursAreNeverPressedTogether)
{
    Button upper, lower;
    button_create(upper, "L", BX, BY);
    button_create(lower, "L", BX, BY + 23);  // touching: the next row down
    for (int py = BY - 2; py <= BY + 48; ++py)
        for (int px : {BX - 1, int(BX), BX + 124, BX + 125}) {
            const int pressed = button_track(upper, std::int16_t(px), std::int16_t(py)) +
                                button_track(lower, std::int16_t(px), std::int16_t(py));
            ASSERT_LE(pressed, 1) << px << "," << py;
            const bool on_column = px >= BX && px <= BX + 124;
            ASSERT_EQ(pressed, on_column && py >= BY && py <= BY + 45 ? 1 : 0) << px << "," << py;
        }
    button_destroy(upper);
    button_destroy(lower);
}
