// The run's pace on the scripted clock: generations per second, the waits,
// the keys that change it, and the start of a run at every pace.
#include <gtest/gtest.h>

#include <string>

#include "app/control_loop.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "config/pace.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "tests/named_case.h"
#include "tests/scripted_mouse.h"

namespace {
// Gives each test a freshly started program on the headless platform. A test sets pace, queues its
// script steps and then lets control_loop play them; the generations, the waits and the pace are
// checked after the loop has returned. The queue is played in the order it was filled, so the
// steps that end the run and press Exit go in last.
class Pace : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
        // pace is a global too but is not set here: each test that uses this fixture sets its own
        // before the script runs.
        step_count = 0;
    }

    // A press on Run at the scripted time 0 that is let go at once; the clock
    // stands still at the reading that sees it.
    static void quick_press_on_run()
    {
        // One poll with the button down that takes no scripted time. The first generation thus
        // falls at 0 ms, and the counts below can be exact.
        ScriptStep press = hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 1, "press Run");
        press.ms_per_poll = 0;
        headless_add(press);
    }

    // The stop press on the label, its release and Exit; then the loop runs.
    static void stop_and_exit()
    {
        // The run's own button also stops it. The release lets the click on Exit count as a new
        // press, and the whole script must be queued before control_loop starts.
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 3, "stop"));
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 2, "release"));
        click(EXIT_BUTTON);
        control_loop();
    }
};

// A pace and the generations expected from 0 ms until the stop press at 1000 ms.
struct PerSecond : NamedCase {
    std::uint32_t pace;
    std::uint32_t generations;
};

class GenerationsInASecond : public Pace, public ::testing::WithParamInterface<PerSecond> {};

TEST_P(GenerationsInASecond, AreThePace)
{
    pace = GetParam().pace;
    quick_press_on_run();
    // At pace 60 the generations fall at 0, 17, 34 ms and so on, the sixtieth at 984; the next
    // would be due at 1000, when the stop press comes. At pace 1 only the one at 0 ms counts.
    headless_add(hold_till_ms(560, 300, 0, 1000, "one scripted second"));
    stop_and_exit();
    EXPECT_EQ(step_count, GetParam().generations);
    EXPECT_EQ(headless_ms_waited(), 1000u) << "the run waited out the second";
}

INSTANTIATE_TEST_SUITE_P(Paces, GenerationsInASecond,
                         ::testing::Values(PerSecond{{"Pace1"}, 1, 1}, PerSecond{{"Pace60"}, 60, 60},
                                           PerSecond{{"Pace1000"}, 1000, 1000}),
                         case_name);

TEST_F(Pace, MaxNeverWaits)
{
    pace = PACE_MAX;
    quick_press_on_run();  // let go at once: no wait for the press's release either
    // Ends on a count of generations, not on a time, since this pace sets no due times. A few more
    // may be made before the stop is seen, hence "at least" below.
    headless_add(hold_until(560, 300, 0, [] { return step_count >= 3000; }, "run"));
    stop_and_exit();
    EXPECT_GE(step_count, 3000u);
    EXPECT_EQ(headless_waits(), 0u);
}

TEST_F(Pace, AStopPressWhileTheRunWaitsEndsItWithNoFurtherGeneration)
{
    pace = 1;
    quick_press_on_run();
    // The generation at 0 ms is made and the next is due at 1000. The stop at 300 ms must cut that
    // wait short, so both the count and the waited time are exact.
    headless_add(hold_till_ms(560, 300, 0, 300, "waiting for the second generation"));
    stop_and_exit();
    EXPECT_EQ(step_count, 1u);
    EXPECT_EQ(headless_ms_waited(), 300u) << "the run ended when the press came, not at 1000 ms";
}

TEST_F(Pace, AKeyDuringTheRunTakesEffectFromTheNextGeneration)
{
    pace = 1;
    quick_press_on_run();
    headless_add(hold_till_ms(560, 300, 0, 100, "pace 1"));
    // The key comes with the step that starts at 100 ms. The step ends at 1999, just before a
    // fifth generation would be due at 2000.
    ScriptStep faster = hold_till_ms(560, 300, 0, 1999, "+ pressed at 100 ms");
    faster.window_key = WINDOW_KEY_FASTER;
    headless_add(faster);
    stop_and_exit();
    EXPECT_EQ(pace, 2u);
    // At 0 ms, then every 500 ms from it: 500, 1000, 1500.
    EXPECT_EQ(step_count, 4u);
}

TEST_F(Pace, KeysOutsideARunChangeThePaceToo)
{
    pace = 60;
    ScriptStep up = hold(560, 300, 0, 1, "+");
    up.window_key = WINDOW_KEY_FASTER;
    headless_add(up);
    // The same step queued twice is two presses: 60 goes to 120, then 250, and the slower key
    // brings it back to 120.
    headless_add(up);
    ScriptStep down = up;
    down.window_key = WINDOW_KEY_SLOWER;
    headless_add(down);
    click(EXIT_BUTTON);
    control_loop();
    EXPECT_EQ(pace, 120u);
}

TEST_F(Pace, KeysWorkInsideADialogToo)
{
    pace = 60;
    click(HELP_BUTTON, "Помощь");
    ScriptStep down = hold(300, 300, 0, 1, "- on the first help page");
    down.window_key = WINDOW_KEY_SLOWER;
    headless_add(down);
    std::string title_then;
    // The title is copied while the help page is still open, so the check shows that the key
    // worked there and not after the dialog closed.
    at_reading({300, 300}, 0, [&] { title_then = headless_title(); });
    // A right press turns the page and a second one closes the help; the release between them
    // makes the second a new press.
    headless_add(hold(300, 300, BUTTON_RIGHT, 3, "next page"));
    headless_add(hold(300, 300, 0, 3, "let go"));
    headless_add(hold(300, 300, BUTTON_RIGHT, 3, "close"));
    headless_add(hold(300, 300, 0, 3, "let go"));
    click(EXIT_BUTTON);
    control_loop();
    EXPECT_EQ(pace, 30u);
    EXPECT_NE(title_then.find("— 30 шаг/с"), std::string::npos) << title_then;
}

// The start of a run: a press held on "Запуск" gives one generation, a click
// starts a run that goes on; the same at every pace.
struct StartCase : NamedCase {
    // The pace, and whether the button is held for 400 polls or only clicked.
    std::uint32_t pace;
    bool held;
};

class RunStart : public Pace, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RunStart, TheSingleStepAndTheClickRuleDoNotDependOnThePace)
{
    pace = GetParam().pace;
    if (GetParam().held) {
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 400, "hold Run"));
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 2, "release"));
        click(EXIT_BUTTON);
        control_loop();
        EXPECT_EQ(step_count, 1u);
    } else {
        click(RUN_BUTTON, "click Run");
        // Measured on the scripted clock, which goes on even at PACE_MAX, so one condition ends
        // the run at each pace.
        headless_add(hold_until(560, 300, 0, [] { return clock_ms() >= 2500; }, "run"));
        stop_and_exit();
        EXPECT_GT(step_count, 1u) << "the run went on after the click";
        if (pace != PACE_MAX) {
            // At pace 1 a run can make three generations in 2.5 s, at its start and one and two
            // seconds later, which is just the bound. PACE_MAX names no rate, so it has no such
            // bound.
            EXPECT_LE(step_count, 3 * pace) << "at most pace a second over 2.5 s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, RunStart,
                         ::testing::Values(StartCase{{"HeldAtPace1"}, 1, true},
                                           StartCase{{"HeldAtPace60"}, 60, true},
                                           StartCase{{"HeldAtPaceMax"}, PACE_MAX, true},
                                           StartCase{{"ClickedAtPace1"}, 1, false},
                                           StartCase{{"ClickedAtPace60"}, 60, false},
                                           StartCase{{"ClickedAtPaceMax"}, PACE_MAX, false}),
                         case_name);

TEST(PaceLadder, EachKeyMovesOneStepAndStopsAtBothEnds)
{
    const std::uint32_t ladder[] = {1, 2, 5, 10, 20, 30, 60, 120, 250, 500, 1000, PACE_MAX};
    constexpr int n = sizeof ladder / sizeof ladder[0];
    for (int i = 0; i < n; ++i) {
        // The index is held inside the table: the faster key at PACE_MAX and the slower key at 1
        // leave the pace as it is.
        EXPECT_EQ(pace_faster(ladder[i]), ladder[i + 1 < n ? i + 1 : i]) << ladder[i];
        EXPECT_EQ(pace_slower(ladder[i]), ladder[i > 0 ? i - 1 : 0]) << ladder[i];
    }
    // A pace from the command line between two steps goes to the nearer one
    // in the direction asked.
    struct Between {
        std::uint32_t pace, faster, slower;
    };
    // 45 lies between 30 and 60. 1001 and PACE_HIGHEST lie above the last numbered step, so they
    // go up to PACE_MAX or down to 1000.
    for (Between b : {Between{45, 60, 30}, Between{3, 5, 2}, Between{1001, PACE_MAX, 1000},
                      Between{PACE_HIGHEST, PACE_MAX, 1000}}) {
        EXPECT_EQ(pace_faster(b.pace), b.faster) << b.pace;
        EXPECT_EQ(pace_slower(b.pace), b.slower) << b.pace;
    }
}

TEST(PaceClockTiming, DueTimesRoundUpAndNeverDrift)
{
    pace = 60;
    PaceClock c;
    pace_clock_start(c, 1000);
    std::uint32_t due = 0;
    // Each due time is handed back as the present time, so this run is never late. The first is
    // 1000 + 16.7, rounded up to 1017, and the third is exactly 1050. Adding a rounded 17 ms each
    // time would give 1051 there and 3040 at the end.
    for (int k = 1; k <= 120; ++k) {
        pace_clock_count(c);
        due = pace_clock_due(c, due);
        if (k == 1) {
            EXPECT_EQ(due, 1017u);
        }
        if (k == 3) {
            EXPECT_EQ(due, 1050u);
        }
    }
    EXPECT_EQ(due, 3000u) << "120 generations at 60 a second: two seconds exactly";
}

TEST(PaceClockTiming, ARunThatFellBehindStartsAfreshInsteadOfRacing)
{
    pace = 60;
    PaceClock c;
    pace_clock_start(c, 0);
    pace_clock_count(c);
    EXPECT_EQ(pace_clock_due(c, 17 + PACE_LAG_MS), 17u) << "a little late: catches up";
    // Now the lag is too long: the due time becomes the present, and the next one counts from 600,
    // not from 17.
    EXPECT_EQ(pace_clock_due(c, 600), 600u) << "long stalled: the next one now";
    pace_clock_count(c);
    EXPECT_EQ(pace_clock_due(c, 600), 617u) << "and the pace from there";
}

TEST(PaceClockTiming, ANewPaceCountsFromTheLatestGeneration)
{
    pace = 1;
    PaceClock c;
    pace_clock_start(c, 0);
    pace_clock_count(c);
    EXPECT_EQ(pace_clock_due(c, 100), 1000u);
    pace = 1000;
    // The wait is worked out anew from the generation at 0 ms with the pace as it now is, so a due
    // time given earlier must not be kept.
    EXPECT_EQ(pace_clock_due(c, 100), 1u) << "due at once: 1 ms after the latest, at 0";
    pace = PACE_MAX;
    pace_clock_count(c);  // a generation at max
    pace = 10;
    // A generation made at PACE_MAX leaves no time to count from, so the wait of 1000 / 10 ms
    // starts at the time passed in.
    EXPECT_EQ(pace_clock_due(c, 5000), 5100u) << "from max: 100 ms after now";
}
}  // namespace
