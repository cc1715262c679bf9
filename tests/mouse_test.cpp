// The mouse over the driver: the hide count, the button bits, confinement,
// presses shorter than the gap between two readings, and the two waiting
// procedures on scripted input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mouse_driver.h"
#include "ui/mouse.h"

namespace {
class Mouse : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
    MouseState m;
};

// A last step that no procedure under test should reach: the procedure has
// returned before it, or the poll counts below tell.
void then_idle() { headless_add(hold(0, 0, 0, 1'000'000, "after the procedure")); }
}  // namespace

TEST_F(Mouse, ResetAnswersAnInstalledDriverWithThreeButtonsAndHidesThePointer)
{
    mouse_driver_show();  // visible before the reset
    std::int16_t status = 0, buttons = 0;
    mouse_driver_reset(status, buttons);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(buttons, 3);
    EXPECT_FALSE(mouse_driver_visible());
    mouse_driver_show();
    mouse_reset(m);
    EXPECT_FALSE(mouse_driver_visible());
}

TEST_F(Mouse, HideCountShowsOnlyAtZeroAndAShowNeverRaisesItAbove)
{
    mouse_reset(m);
    struct Step {
        void (*operation)(MouseState&);
        bool visible_after;
    } steps[] = {
        {mouse_show, true},  {mouse_show, true},   // the second show has no effect...
        {mouse_hide, false}, {mouse_show, true},   // ...so one hide hides again
        {mouse_hide, false}, {mouse_hide, false},  // two hides need two shows
        {mouse_show, false}, {mouse_show, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.operation(m);
        EXPECT_EQ(mouse_driver_visible(), s.visible_after) << "after step " << i;
        ++i;
    }
}

TEST_F(Mouse, ANewRecordReportsEveryButtonUp)
{
    MouseState fresh;
    EXPECT_EQ(fresh.left, 0);
    EXPECT_EQ(fresh.right, 0);
    EXPECT_EQ(fresh.middle, 0);
}

TEST_F(Mouse, ReadGivesThePositionAndOneFlagPerButtonBit)
{
    for (std::uint16_t bits = 0; bits < 8; ++bits)
        headless_add(hold(100 + bits, 200 - bits, bits, 1));
    mouse_reset(m);
    for (std::uint16_t bits = 0; bits < 8; ++bits) {
        mouse_read(m);
        EXPECT_EQ(m.x, 100 + bits);
        EXPECT_EQ(m.y, 200 - bits);
        EXPECT_EQ(m.left, (bits & BUTTON_LEFT) ? 1 : 0) << "bits " << bits;
        EXPECT_EQ(m.right, (bits & BUTTON_RIGHT) ? 1 : 0) << "bits " << bits;
        EXPECT_EQ(m.middle, (bits & BUTTON_MIDDLE) ? 1 : 0) << "bits " << bits;
    }
}

TEST_F(Mouse, RangeConfinesThePositionAndTheArrowUntilItIsWidenedAgain)
{
    headless_add(hold(100, 200, 0, 1, "left of the panel"));
    headless_add(hold(700, -5, 0, 1, "past the top right corner"));
    headless_add(hold(500, 300, 0, 1, "inside"));
    headless_add(hold(100, 200, 0, 1, "left again, range widened"));
    mouse_reset(m);
    mouse_set_range(m, 450, 640, 0, 480);  // run mode's range
    struct Expected {
        int x, y;
    } expected[] = {{450, 200}, {640, 0}, {500, 300}};
    for (const Expected& e : expected) {
        mouse_read(m);
        EXPECT_EQ(m.x, e.x);
        EXPECT_EQ(m.y, e.y);
        int arrow_x, arrow_y;
        mouse_driver_pointer(arrow_x, arrow_y);
        EXPECT_EQ(arrow_x, e.x);
        EXPECT_EQ(arrow_y, e.y);
        EXPECT_TRUE(mouse_driver_confined());
    }
    mouse_set_range(m, 0, 640, 0, 480);
    EXPECT_FALSE(mouse_driver_confined());
    mouse_read(m);
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 200);
}

TEST_F(Mouse, SettingARangeMovesThePointerIntoItAtOnce)
{
    headless_add(hold(100, 100, 0, 1));
    headless_add(hold(100, 100, 0, 1));
    mouse_reset(m);
    mouse_read(m);
    mouse_set_range(m, 300, 400, 250, 260);
    int x, y;
    mouse_driver_pointer(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 250);
    mouse_read(m);
    EXPECT_EQ(m.x, 300);
    EXPECT_EQ(m.y, 250);
}

TEST_F(Mouse, PressesShorterThanTheGapBetweenTwoReadingsAreSeen)
{
    // Each case: what the buttons did between two readings (pushed straight
    // into the input queue), and the flags of the readings that follow.
    struct Reading {
        std::uint8_t left, right;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint16_t, bool>> events;
        std::vector<Reading> readings;
    } cases[] = {
        {"click", {{BUTTON_LEFT, true}, {BUTTON_LEFT, false}}, {{1, 0}, {0, 0}, {0, 0}}},
        {"double click",
         {{BUTTON_LEFT, true}, {BUTTON_LEFT, false}, {BUTTON_LEFT, true}, {BUTTON_LEFT, false}},
         {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}}},
        {"left click during a right press",
         {{BUTTON_RIGHT, true}, {BUTTON_LEFT, true}, {BUTTON_LEFT, false}},
         {{1, 1}, {0, 1}, {0, 1}}},
        {"a release and a press of two buttons",
         {{BUTTON_LEFT, true}, {BUTTON_RIGHT, true}, {BUTTON_RIGHT, false}, {BUTTON_LEFT, false}},
         {{1, 1}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        headless_reset();
        mouse_reset(m);
        for (auto [bit, down] : c.events)
            input_button(bit, down);
        int i = 0;
        for (const Reading& r : c.readings) {
            mouse_read(m);
            EXPECT_EQ(m.left, r.left) << c.name << ", reading " << i;
            EXPECT_EQ(m.right, r.right) << c.name << ", reading " << i;
            ++i;
        }
    }
}

TEST_F(Mouse, AScriptedClickWithinOnePollGapIsSeenDown)
{
    headless_add(hold(10, 10, BUTTON_LEFT, 0, "pressed and released before the next poll"));
    headless_add(hold(10, 10, 0, 2));
    mouse_reset(m);
    mouse_read(m);
    EXPECT_EQ(m.left, 1);
    mouse_read(m);
    EXPECT_EQ(m.left, 0);
}

TEST_F(Mouse, WaitReleaseWithAnotherCodeReturnsWithoutReading)
{
    then_idle();
    const std::int16_t codes[] = {0, 3, 5, 8, -1};
    for (std::int16_t code : codes)
        wait_release(code);
    EXPECT_EQ(headless_polls(), 0u);
}

TEST_F(Mouse, WaitReleaseReadsUntilItsButtonIsUp)
{
    struct Case {
        std::int16_t code;
        std::uint16_t held;      // the buttons held during the first polls
        std::uint32_t held_for;  // how many polls
        std::uint64_t readings;  // readings wait_release makes
    } cases[] = {
        {BUTTON_LEFT, 0, 0, 1},                             // already up: one reading
        {BUTTON_LEFT, BUTTON_RIGHT | BUTTON_MIDDLE, 4, 1},  // the other buttons do not count
        {BUTTON_LEFT, BUTTON_LEFT, 5, 6},
        {BUTTON_RIGHT, BUTTON_RIGHT, 3, 4},
        {BUTTON_RIGHT, BUTTON_LEFT, 3, 1},
        {BUTTON_MIDDLE, BUTTON_MIDDLE, 7, 8},
        {BUTTON_MIDDLE, BUTTON_LEFT | BUTTON_RIGHT, 2, 1},
    };
    for (const Case& c : cases) {
        headless_reset();
        if (c.held_for)
            headless_add(hold(50, 50, c.held, c.held_for));
        then_idle();
        wait_release(c.code);
        EXPECT_EQ(headless_polls(), c.readings) << "code " << c.code << ", held " << c.held;
    }
}

TEST_F(Mouse, WaitLeaveReturnsAtDPixelsAwayNotBefore)
{
    struct Case {
        const char* name;
        int dx, dy;  // from the first reading, at the last step
    } cases[] = {{"right", 8, 0}, {"left", -8, 0}, {"down", 0, 8}, {"up", 0, -8}, {"diagonal", 8, 8}};
    for (const Case& c : cases) {
        headless_reset();
        headless_add(hold(200, 200, BUTTON_LEFT, 1, "first reading"));
        // Seven pixels off on both axes, towards where it goes, is still inside.
        auto seven = [](int d) { return d < 0 ? -7 : 7; };
        headless_add(hold(200 + seven(c.dx), 200 + seven(c.dy), BUTTON_LEFT, 3, "seven pixels off"));
        headless_add(hold(200 + c.dx, 200 + c.dy, BUTTON_LEFT, 1, "d pixels off"));
        then_idle();
        mouse_read(m);  // the reading the wait follows (an edit's): it starts there
        wait_leave(8);
        EXPECT_EQ(headless_polls(), 5u) << c.name;
    }
}

TEST_F(Mouse, WaitLeaveReturnsWhenTheLeftButtonIsUp)
{
    struct Case {
        const char* name;
        std::int16_t d;
        std::uint16_t first_buttons;  // at the first reading
        std::uint64_t readings;  // with the one before the wait
    } cases[] = {
        {"left up at the first reading", 8, BUTTON_RIGHT, 2},
        {"d of 0, left held", 0, BUTTON_LEFT, 2},
        {"d of 0, nothing held", 0, 0, 2},
        {"left released without moving", 8, BUTTON_LEFT, 4},
    };
    for (const Case& c : cases) {
        headless_reset();
        headless_add(hold(300, 100, c.first_buttons, 3));
        headless_add(hold(300, 100, 0, 1, "released"));
        then_idle();
        mouse_read(m);  // the reading the wait follows
        wait_leave(c.d);
        EXPECT_EQ(headless_polls(), c.readings) << c.name;
    }
}

// Positions the window system reported between two readings: one reading
// each, in order; a press is read where it happened.
TEST_F(Mouse, EveryReportedPositionIsReadInOrder)
{
    ScriptStep burst = hold(13, 10, BUTTON_LEFT, 10, "burst");
    burst.reports = {{10, 10, 0}, {11, 10, 0}, {12, 10, BUTTON_LEFT}};
    burst.ms_per_poll = 0;
    headless_add(burst);
    mouse_reset(m);
    struct Reading {
        int x;
        std::uint8_t left;
    } want[] = {{10, 0}, {11, 0}, {12, 1}, {13, 1}, {13, 1}};
    for (const Reading& r : want) {
        mouse_read(m);
        EXPECT_EQ(m.x, r.x);
        EXPECT_EQ(m.left, r.left) << "at " << r.x;
    }
}

// Readings a frame late: older positions give way to the newest, but the
// place of a press stays, and every button change is read.
TEST_F(Mouse, PositionsOlderThanAFrameAreDroppedButNotButtonChanges)
{
    ScriptStep late = hold(99, 5, 0, 10, "a frame late");
    for (int x = 0; x < 99; ++x)
        late.reports.push_back({x, 5, std::uint16_t(x >= 50 && x < 70 ? BUTTON_LEFT : 0)});
    late.ms_per_poll = INPUT_MAX_AGE_MS + 1;  // each reading comes more than a frame later
    headless_add(late);
    mouse_reset(m);
    struct Reading {
        int x;
        std::uint8_t left;
    } want[] = {{50, 1}, {70, 0}, {99, 0}};
    for (const Reading& r : want) {
        mouse_read(m);
        EXPECT_EQ(m.x, r.x);
        EXPECT_EQ(m.left, r.left) << "at " << r.x;
    }
}

// Ten thousand moves while nobody reads: the queue stays bounded, and the
// last position and every click survive.
TEST_F(Mouse, AFloodOfMovesKeepsTheQueueBoundedAndEveryClick)
{
    ScriptStep flood = hold(639, 479, 0, 1'000'000, "flood");
    for (int i = 0; i < 10'000; ++i)
        flood.reports.push_back({i % 640, i / 640, std::uint16_t(i % 1000 == 500 ? BUTTON_LEFT : 0)});
    flood.ms_per_poll = 0;
    headless_add(flood);
    mouse_reset(m);
    mouse_read(m);
    EXPECT_LE(input_queued(), 1024u);
    int presses = 0;
    std::uint8_t was_left = m.left;
    presses += m.left;
    for (int i = 0; i < 5000 && input_pending(); ++i) {
        mouse_read(m);
        presses += m.left && !was_left;
        was_left = m.left;
    }
    EXPECT_FALSE(input_pending());
    EXPECT_EQ(presses, 10);
    EXPECT_EQ(m.x, 639);
    EXPECT_EQ(m.y, 479);
    EXPECT_EQ(m.left, 0);
}
