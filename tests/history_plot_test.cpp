// The population plot of the history (G): the populations it reads from the
// history against those of a reference run, and the page over the view in
// a whole session, after a run and during one.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "app/history_plot.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "config/pace.h"
#include "dialog_session.h"
#include "life/bit_field.h"
#include "life/census.h"
#include "tests/field_cells.h"
#include "tests/named_case.h"
#include "tests/reference_rules.h"
#include "time/history.h"
#include "time/timeline.h"

using namespace session;

namespace {
// The defaulted comparison covers the step as well as both counts, so two lists are equal only
// when the same generations stand in the same order with the same populations.
struct Population {
    std::uint32_t step;
    int red, green;
    bool operator==(const Population&) const = default;
};

// Collects what the history reports into a vector. The callback captures nothing and so can pass
// as a plain function pointer; the vector reaches it through the untyped pointer, which must be
// cast back to exactly the type given below.
std::vector<Population> history_now()
{
    std::vector<Population> out;
    history_populations(
        [](void* to, std::uint32_t step, int red, int green) {
            static_cast<std::vector<Population>*>(to)->push_back({step, red, green});
        },
        &out);
    return out;
}

// The expected side of the comparison: the cells of a byte grid counted by the census, under a
// step number the caller supplies, since the grid itself carries none.
Population population_of_grid(const std::uint8_t* grid, std::uint32_t step)
{
    const Census c = census(grid);
    return {step, int(c.red), int(c.green)};
}

const std::vector<Cell> GLIDER = {{11, 10, RED}, {12, 11, RED}, {10, 12, RED}, {11, 12, RED}, {12, 12, RED}};
const std::vector<Cell> R_PENTOMINO = {{51, 49, RED}, {52, 49, RED}, {50, 50, RED}, {51, 50, RED}, {51, 51, RED}};

// Red and green at random in a 30 x 30 square, a third of it live.
std::vector<Cell> two_race_soup()
{
    // A fixed seed and plain remainders, not a library distribution, give the same soup with every
    // standard library. Each of the 900 places takes one draw, and a live one takes a second for
    // its colour, so changing the order of the loops or draws changes the pattern.
    std::mt19937 random(39);
    std::vector<Cell> cells;
    for (int x = 35; x < 65; ++x)
        for (int y = 35; y < 65; ++y)
            if (random() % 3 == 0)
                cells.push_back({x, y, random() % 2 ? RED : GREEN});
    return cells;
}

// A few cells of a byte no race has, which a run steps in bytes until they
// are gone.
std::vector<Cell> with_other_bytes()
{
    std::vector<Cell> cells = R_PENTOMINO;
    cells.push_back({20, 20, 7});
    cells.push_back({21, 20, 7});
    return cells;
}

// One run to compare. The pattern is a function pointer, which both the named functions and the
// captureless lambdas in the list below convert to; the inner braces there fill the base with the
// case's name.
struct PlotRun : NamedCase {
    std::vector<Cell> (*pattern)();
    bool two_races;
    std::uint32_t start_step;
    int generations;
};

class HistoryPopulations : public ::testing::TestWithParam<PlotRun> {};

// The run as the program makes it (run mode's turns, into the timeline),
// and the same run by the plain rules beside it.
TEST_P(HistoryPopulations, AreThoseOfEachGenerationOfTheRun)
{
    const PlotRun& run = GetParam();
    headless_reset();
    start_up();
    timeline_reset();
    two_races = run.two_races;
    turbo = 1;
    fill(field, run.pattern());
    step_count = run.start_step;
    const StepRules rules = rules_of_switches(run.two_races, true);

    // The expected list is finished before the run begins, from a copy of the field, because the
    // run changes the field itself. It includes the starting generation: 300 generations from step
    // 1000 give 301 entries, steps 1000 to 1300.
    std::vector<Population> want;
    std::array<std::uint8_t, FIELD_CELLS> grid, next;
    std::memcpy(grid.data(), field, FIELD_CELLS);
    want.push_back(population_of_grid(grid.data(), run.start_step));
    for (int i = 1; i <= run.generations; ++i) {
        reference_generation(grid.data(), next.data(), rules);
        // The generation just made becomes the input of the next turn.
        grid = next;
        want.push_back(population_of_grid(grid.data(), run.start_step + std::uint32_t(i)));
    }

    timeline_steps_begin();
    run_start();
    for (int i = 0; i < run.generations; ++i)
        run_one_generation();
    // The run is finished before the history is read, so the comparison covers the last generation
    // too.
    run_finish();
    EXPECT_EQ(history_now(), want);
    shut_down();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HistoryPopulations,
    ::testing::Values(PlotRun{{"Glider"}, [] { return GLIDER; }, false, 0, 40},
                      PlotRun{{"RPentomino"}, [] { return R_PENTOMINO; }, false, 1000, 300},
                      PlotRun{{"TwoRaceSoup"}, two_race_soup, true, 0, 250},
                      PlotRun{{"OtherBytesFirst"}, with_other_bytes, false, 0, 20}),
    case_name);

// A run longer than the history: the first generation and the latest ones,
// each with its own populations.
TEST(HistoryPopulationsOfALongRun, AreTheFirstAndTheLatest)
{
    headless_reset();
    start_up();
    timeline_reset();
    two_races = 0;
    turbo = 1;
    fill(field, R_PENTOMINO);
    step_count = 0;
    // 500 generations more than the history's limit, so that the oldest ones after the first must
    // be dropped.
    const int generations = int(HISTORY_GENERATIONS) + 500;
    BitField planes[2];
    bits_of_field(field, planes[0]);
    std::vector<Population> want{{0, 5, 0}};
    const StepRules rules = rules_of_switches(false, true);
    for (int i = 1; i <= generations; ++i) {
        // The two planes take turns: generation i is made in planes[i % 2] from the other one.
        // Generation 1 reads plane 0, where the field was put, and writes plane 1; generation 2
        // goes back into plane 0.
        step_bits(rules, planes[(i - 1) % 2], planes[i % 2], nullptr);
        // Keeps steps 501 up to the last, HISTORY_GENERATIONS of them, behind the entry for step
        // 0. The list is therefore one longer than the limit.
        if (i > generations - int(HISTORY_GENERATIONS))
            want.push_back({std::uint32_t(i), population_of(planes[i % 2].red), 0});
    }
    timeline_steps_begin();
    run_start();
    for (int i = 0; i < generations; ++i)
        run_one_generation();
    run_finish();
    const std::vector<Population> got = history_now();
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.front(), want.front());
    for (std::size_t i = 1; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "at " << i;
    // The plot leaves out the first, far before the latest.
    const HistoryPlot plot = history_plot(nullptr);
    // One fewer than the history gave: the samples start at want[1], step 501, not at step 0.
    ASSERT_EQ(plot.count, int(HISTORY_GENERATIONS));
    EXPECT_EQ(plot.samples[0].step, std::int64_t{want[1].step});
    EXPECT_EQ(plot.samples[plot.count - 1].step, generations);
    EXPECT_EQ(plot.marks.current_step, generations);
    shut_down();
}

class PlotPage : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        // The waits below compare the step count with fixed numbers, such as 60, which a count
        // left by an earlier test could meet at once.
        step_count = 0;
        pace = PACE_MAX;
    }
    // Pixels of a colour inside the view's square.
    static int in_view(std::uint8_t colour)
    {
        // The bounds leave out the outermost rows and columns of the view, so its border is not
        // counted.
        int n = 0;
        for (int y = VIEW_TOP + 1; y < VIEW_BOTTOM; ++y)
            for (int x = VIEW_LEFT + 1; x < VIEW_RIGHT; ++x)
                n += screen_pixels[y][x] == colour;
        return n;
    }
    // Whether the view shows the generation on screen, from the run's
    // planes during a run.
    static ::testing::AssertionResult view_shows_generation()
    {
        Field saved;
        // The comparison reads the global field, so the run's generation is unpacked into it for
        // the check and the old bytes are put back afterwards. Without bit planes the field is
        // compared as it stands.
        std::memcpy(saved, field, FIELD_CELLS);
        if (const BitField* bits = run_generation_in_bits())
            field_of_bits(*bits, field);
        ::testing::AssertionResult shows = view_shows_field();
        std::memcpy(field, saved, FIELD_CELLS);
        return shows;
    }
};

TEST_F(PlotPage, AfterARunGShowsTheCurvesAndAnyKeyOrClickClosesIt)
{
    // The readings are filled in through references while run_session plays the queued input, so
    // the expectations on them can come only after it returns.
    int red = 0, green = 0, closed_red = 0;
    bool repainted = false, repainted_after_click = false;
    key(WINDOW_KEY_RUN, "Space");
    headless_add(hold_until(AWAY.x, AWAY.y, 0, [] { return step_count >= 60; }, "run"));
    key(WINDOW_KEY_RUN, "Space again");
    key(WINDOW_KEY_PLOT, "G");
    at_reading({300, 300}, 0, [&] {
        red = in_view(COLOUR_RED);
        green = in_view(COLOUR_GREEN);
    });
    key(WINDOW_KEY_OTHER, "any key");
    at_reading(AWAY, 0, [&] {
        repainted = view_shows_field();
        // Red cells must still be there once the page is closed; otherwise an empty view over a
        // died-out field would pass as repainted.
        closed_red = in_view(COLOUR_RED);
    });
    key(WINDOW_KEY_PLOT, "G again");
    click(300, 300, "a click closes it too");
    at_reading(AWAY, 0, [&] { repainted_after_click = view_shows_field(); });
    click(EXIT_BUTTON);
    run_session([] {
        fill(field, two_race_soup());
        two_races = 1;
    });
    // The curves are lines a pixel wide: hundreds of pixels, where the view
    // of the field held its cells' 3 x 3 squares.
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    EXPECT_TRUE(repainted);
    EXPECT_TRUE(repainted_after_click) << "the click that closed the page painted nothing";
    EXPECT_GT(closed_red, 0);
}

TEST_F(PlotPage, DuringARunGShowsItAndTheRunGoesOnUnderneath)
{
    std::uint32_t opened_at = 0, closed_at = 0;
    // Starting from -1, a count whose reading never happened fails the check against 100.
    int red_before = -1, red_later = -1;
    bool repainted = false, repainted_by_click = false;
    std::uint32_t stopped_at = 0, step_at_end = 0;
    bool view_after_stop = false;
    key(WINDOW_KEY_RUN, "Space");
    headless_add(hold_until(AWAY.x, AWAY.y, 0, [] { return step_count >= 20; }, "run"));
    key(WINDOW_KEY_PLOT, "G during the run");
    at_reading(AWAY, 0, [&] {
        opened_at = step_count;
        screen_settle();
        red_before = in_view(COLOUR_RED);
    });
    // The condition looks up opened_at when it is tested, not when it is queued: a page first read
    // at step 25 is held open until step 125.
    headless_add(hold_until(AWAY.x, AWAY.y, 0, [&] { return step_count >= opened_at + 100; }, "run on"));
    at_reading(AWAY, 0, [&] {
        screen_settle();
        red_later = in_view(COLOUR_RED);
    });
    key(WINDOW_KEY_PLOT, "G closes it");
    at_reading(AWAY, 0, [&] {
        closed_at = step_count;
        screen_settle();
        // While the run goes on its current generation may be in bit planes and not in the field,
        // so the view is compared by way of view_shows_generation.
        repainted = view_shows_generation();
    });
    key(WINDOW_KEY_PLOT, "G once more");
    headless_add(hold(AWAY.x, AWAY.y, BUTTON_RIGHT, 2, "a press of a button closes it"));
    headless_add(hold(AWAY.x, AWAY.y, 0, 2, "released"));
    at_reading(AWAY, 0, [&] {
        screen_settle();
        repainted_by_click = view_shows_generation();
    });
    // The plot is left open when the stop press comes, so it is the end of the run that has to
    // bring the field back.
    key(WINDOW_KEY_PLOT, "G to watch the end");
    click(RUN_BUTTON, "the stop press");
    at_reading(AWAY, 0, [&] { stopped_at = step_count; });
    // Time for a run that had not really stopped to advance the step count, which would then
    // differ from stopped_at.
    headless_add(hold(AWAY.x, AWAY.y, 0, 20, "a while stopped"));
    at_reading(AWAY, 0, [&] {
        step_at_end = step_count;
        view_after_stop = view_shows_field();
    });
    click(EXIT_BUTTON);
    run_session([] { fill(field, R_PENTOMINO); });
    EXPECT_GT(red_before, 100);
    EXPECT_GT(red_later, 100);
    EXPECT_GE(closed_at, opened_at + 100) << "the run went on under the plot";
    EXPECT_TRUE(repainted) << "the view drawn anew from the run's generation";
    EXPECT_TRUE(repainted_by_click);
    EXPECT_EQ(step_at_end, stopped_at) << "the stop press ended the run";
    EXPECT_TRUE(view_after_stop) << "the run's end closes the plot and shows the field";
}
}  // namespace
