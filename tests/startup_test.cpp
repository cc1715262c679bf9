// Start-up leaves the globals at their starting values and the screen light grey.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "app/modes.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "ui/palette.h"
#include "view/geometry.h"

TEST(StartUp, GlobalsAndScreen)
{
    headless_reset();
    zoom = 5, view_x = 3, view_y = 4, turbo = 0, two_races = 1, foe_allowance = 7;
    field[123] = RED;
    shown[9999] = GREEN;
    step_count = 42;  // start-up leaves the count as it is (a fresh program's is 0, below)
    start_up();
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(view_x, 0);
    EXPECT_EQ(view_y, 0);
    EXPECT_EQ(turbo, 1);
    EXPECT_EQ(two_races, 0);
    EXPECT_EQ(foe_allowance, 0);
    EXPECT_EQ(step_count, 42u);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        ASSERT_EQ(field[k], EMPTY) << k;
        ASSERT_EQ(shown[k], EMPTY) << k;
    }
    EXPECT_TRUE(headless_display_is_open());
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            ASSERT_EQ(screen_pixels[y][x], COLOUR_LIGHT_GREY) << x << "," << y;
    shut_down();
    EXPECT_FALSE(headless_display_is_open());
}

// In a program of its own, so that the count is the one a fresh start has.
TEST(StartUpDeathTest, AFreshProgramCountsItsStepsFromZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            headless_reset();
            start_up();
            std::exit(step_count == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StartUpDeathTest, NoDisplayGivesTheGraphicsErrorAndStatus255)
{
    EXPECT_EXIT(
        {
            headless_reset();
            headless_set_display_available(false);
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the graphics error goes to standard output
            start_up();
        },
        ::testing::ExitedWithCode(255), "BGI Error: Graphics not initialized");
}
