// The control loop driven as a user would: scripted mouse, checked grids and pixels.
#include <gtest/gtest.h>

#include "app/control_loop.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "tests/scripted_mouse.h"
#include "ui/palette.h"
#include "view/geometry.h"

namespace {
// Drives the real control loop with a scripted mouse, then checks the program's globals and the
// screen pixels it leaves. Set-up resets the headless platform and starts the program. A test
// queues clicks and holds, and none of them takes effect until control_loop plays the script, so a
// zoom, origin or count assigned in a test body is in place before the first click. The script
// ends with a click on Exit, which makes the loop return, and results are read after that.
class ControlLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        // The tests count on the state this leaves: an empty field, red selected, turbo at 1 and 4
        // pixels to a cell.
        start_up();
        step_count = 0;
    }
    // Runs the loop with the script so far, ended by a click on Exit.
    void run_to_exit()
    {
        click(EXIT_BUTTON, "Exit");
        control_loop();
        // A step left over would mean that the loop returned before the final click, with part of
        // the script never played.
        EXPECT_FALSE(headless_script_left());
    }
    // Rows come first in screen_pixels, so x and y change places here.
    static int pixel(int x, int y) { return screen_pixels[y][x]; }
};

TEST_F(ControlLoop, SetUpLeavesThePanelAndAnEmptyView)
{
    headless_add(hold(300, 460, 0, 1, "look"));
    run_to_exit();
    for (int x = 0; x <= 480; ++x)
        for (int y = 0; y <= 16; ++y)
            ASSERT_EQ(pixel(x, y), COLOUR_LIGHT_GREY) << "title strip " << x << "," << y;
    EXPECT_EQ(pixel(40, 40), COLOUR_BLACK);
    EXPECT_EQ(pixel(440, 440), COLOUR_BLACK);
    // Cells start one pixel inside their grid lines: 41 follows the line at 40, and 438 lies in
    // cell 99, which spans 436 to 439.
    EXPECT_EQ(pixel(41, 41), COLOUR_WHITE);
    EXPECT_EQ(pixel(438, 438), COLOUR_WHITE);
    EXPECT_EQ(pixel(550, 310), COLOUR_RED) << "race selector red";
    EXPECT_EQ(pixel(483, 196), COLOUR_YELLOW) << "turbo mark";
    for (int x = 470; x <= 485; ++x)
        for (int y = 163; y <= 194; ++y)
            ASSERT_EQ(pixel(x, y), COLOUR_LIGHT_GREY) << "no two-race mark " << x << "," << y;
    EXPECT_EQ(pixel(490, 5), COLOUR_LIGHT_CYAN) << "Run button raised";
    EXPECT_EQ(pixel(614, 27), COLOUR_BLUE);
    EXPECT_FALSE(mouse_driver_visible()) << "the loop leaves the pointer hidden";
}

TEST_F(ControlLoop, ClicksToggleAndOverwriteCells)
{
    // Red on a red cell empties it, while green on a red cell replaces it, so the selected race
    // decides between erasing and overwriting.
    click(cell_px(10), cell_px(20), "paint");
    click(cell_px(10), cell_px(20), "erase");
    click(cell_px(11), cell_px(20), "paint red");
    click(SELECTOR, "to green");
    click(cell_px(11), cell_px(20), "overwrite with green");
    click(cell_px(12), cell_px(20), "paint green");
    click(SELECTOR, "back to red");
    run_to_exit();
    EXPECT_EQ(field[cell_index(10, 20)], EMPTY);
    EXPECT_EQ(field[cell_index(11, 20)], GREEN);
    EXPECT_EQ(field[cell_index(12, 20)], GREEN);
    EXPECT_EQ(pixel(cell_px(10), cell_px(20)), 15);
    EXPECT_EQ(pixel(cell_px(11), cell_px(20)), 2);
    EXPECT_EQ(pixel(cell_px(12), cell_px(20)), 2);
    EXPECT_EQ(pixel(550, 310), COLOUR_RED) << "selector switched twice";
    EXPECT_EQ(pixel(40 + 4 * 11, cell_px(20)), 0) << "grid line stays black";
}

TEST_F(ControlLoop, EditingIgnoresPointsOffTheField)
{
    // Cells cover 40 to 439 on both axes: 40 + 4 * 100 = 440 is the first pixel past cell 99, and
    // 39 is one short of cell 0.
    click(440, 200);
    click(200, 440);
    click(39, 100);
    click(40, 40, "top-left corner of the view");
    run_to_exit();
    int live = 0;
    for (int k = 0; k < FIELD_CELLS; ++k)
        live += field[k] != EMPTY;
    // Counting the whole field also catches a stray click that wrapped round to the opposite edge.
    EXPECT_EQ(live, 1);
    EXPECT_EQ(field[0], RED);
}

TEST_F(ControlLoop, DraggingPaintsOneCellPerPitch)
{
    // Left held from cell (10, 50) rightwards, 4 pixels a step, then 3 more.
    for (int i = 0; i <= 5; ++i)
        headless_add(hold(cell_px(10) + 4 * i, cell_px(50), BUTTON_LEFT, 3, "drag"));
    // The last cell was painted at +20. At +23 the pointer is already inside cell 16, but only 3
    // pixels further on, so cell 16 must stay empty: a drag paints by distance, not by the cell
    // under the pointer.
    headless_add(hold(cell_px(10) + 23, cell_px(50), BUTTON_LEFT, 3, "less than a pitch"));
    headless_add(hold(cell_px(10) + 23, cell_px(50), 0, 2, "release"));
    run_to_exit();
    for (int c = 10; c <= 15; ++c)
        EXPECT_EQ(field[cell_index(c, 50)], RED) << c;
    EXPECT_EQ(field[cell_index(16, 50)], EMPTY);
    EXPECT_EQ(field[cell_index(9, 50)], EMPTY);
}

TEST_F(ControlLoop, EditingAtTenToOneAcrossTheSeam)
{
    // The view shows ten squares of 40 pixels and wraps at 100: visible column 7 is 95 + 7 = 102,
    // field column 2, and visible row 2 is 98 + 2 = 100, field row 0.
    zoom = 10, view_x = 95, view_y = 98;
    // Visible column 6 is field column 1; visible row 1 is field row 99.
    click(40 + 40 * 6 + 20, 40 + 40 * 1 + 20, "paint");
    // A drag down by one pitch (40 pixels) paints the next row, across the seam.
    headless_add(hold(40 + 40 * 7 + 20, 40 + 40 * 1 + 20, BUTTON_LEFT, 3, "press"));
    headless_add(hold(40 + 40 * 7 + 20, 40 + 40 * 1 + 59, BUTTON_LEFT, 3, "39 pixels"));
    headless_add(hold(40 + 40 * 7 + 20, 40 + 40 * 2 + 20, BUTTON_LEFT, 3, "a pitch"));
    headless_add(hold(40 + 40 * 7 + 20, 40 + 40 * 2 + 20, 0, 2, "release"));
    run_to_exit();
    EXPECT_EQ(field[cell_index(1, 99)], RED);
    EXPECT_EQ(field[cell_index(2, 99)], RED);
    EXPECT_EQ(field[cell_index(2, 0)], RED);
    // The square spans x from 280 to 319 with its grid line at 280, so the colour runs from 281 to
    // 319.
    EXPECT_EQ(pixel(40 + 40 * 6 + 1, 40 + 40 + 1), COLOUR_RED);
    EXPECT_EQ(pixel(40 + 40 * 6 + 39, 40 + 40 + 39), COLOUR_RED);
    EXPECT_EQ(pixel(40 + 40 * 6, 40 + 40 + 20), COLOUR_BLACK);
}

TEST_F(ControlLoop, PanelEdgesAndGapsDoNothing)
{
    // Columns 490 and 614 carry the drawn edges of the raised buttons, but a click there must not
    // count as a press.
    click(490, 15, "left edge of the column");
    click(614, 15, "right edge of the column");
    click(550, 30, "gap between Run and Zoom");
    click(500, 300, "selector border");
    click(550, 360, "selector border");
    run_to_exit();
    EXPECT_EQ(step_count, 0u);
    EXPECT_EQ(pixel(550, 310), COLOUR_RED);
    EXPECT_EQ(turbo, 1);
}

TEST_F(ControlLoop, ClearEmptiesTheFieldAndTheCount)
{
    click(cell_px(3), cell_px(4));
    click(cell_px(99), cell_px(99));
    // Both clicks above are still only queued, so the count is 17 when the loop starts and Clear
    // has to bring it to 0.
    step_count = 17;
    click(CLEAR_BUTTON, "Clear");
    run_to_exit();
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(field[k], EMPTY);
    EXPECT_EQ(step_count, 0u);
    EXPECT_EQ(pixel(cell_px(3), cell_px(4)), 15);
    EXPECT_EQ(pixel(cell_px(99), cell_px(99)), 15);
    EXPECT_EQ(pixel(490, 133), COLOUR_LIGHT_CYAN) << "Clear drawn raised again";
}

TEST_F(ControlLoop, TurboAndTwoRacesSwitchOnlyTheirMarks)
{
    click(TWO_RACES_BUTTON, "two races on");
    click(TURBO_BUTTON, "turbo off");
    headless_add(hold(300, 460, 0, 1, "look"));
    click(EXIT_BUTTON);
    control_loop();
    EXPECT_EQ(two_races, 1);
    EXPECT_EQ(turbo, 0);
    for (int x = 470; x <= 485; ++x)
        for (int y = 196; y <= 221; ++y)
            ASSERT_EQ(pixel(x, y), COLOUR_LIGHT_GREY) << "turbo mark cleared " << x << "," << y;
    // This point lies in the area that the set-up test requires to be blank while there is one
    // race.
    EXPECT_EQ(pixel(476, 183), COLOUR_RED) << "red tick";
    int black = 0;
    for (int x = 0; x < 144; ++x)
        for (int y = 0; y < 16; ++y)
            black += pixel(x, y) == 0;
    EXPECT_GT(black, 50) << "the two-race title";
}

TEST_F(ControlLoop, HoldingAButtonRunsItsCommandOnce)
{
    // One press must toggle once: turbo goes from 1 to 0, and a second toggle during the hold
    // would put it back to 1.
    headless_add(hold(TURBO_BUTTON.x, TURBO_BUTTON.y, BUTTON_LEFT, 200, "hold Turbo"));
    headless_add(hold(TURBO_BUTTON.x, TURBO_BUTTON.y, 0, 2, "release"));
    run_to_exit();
    EXPECT_EQ(turbo, 0);
}

TEST_F(ControlLoop, DraggingFromTheViewOntoAButtonPressesIt)
{
    headless_add(hold(cell_px(99), cell_px(0), BUTTON_LEFT, 3, "press in the view"));
    // The left button stays down between the two places, so Turbo reacts without a fresh press.
    headless_add(hold(TURBO_BUTTON.x, TURBO_BUTTON.y, BUTTON_LEFT, 3, "onto Turbo"));
    headless_add(hold(TURBO_BUTTON.x, TURBO_BUTTON.y, 0, 2, "release"));
    run_to_exit();
    EXPECT_EQ(field[cell_index(99, 0)], RED);
    EXPECT_EQ(turbo, 0);
}
}  // namespace
