// The time keys in a whole session on the scripted platform: runs and steps
// from the keyboard, back through the history, the first generation, undo
// and redo of the user's changes, random fields, and the title's notes when
// the field has settled. Generations are checked against a plain reference
// of the one-race rules (red cells only: every procedure gives them).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/random_field.h"
#include "app/run_mode.h"
#include "config/pace.h"
#include "dialog_session.h"
#include "platform/keyboard.h"
#include "tests/field_cells.h"
#include "tests/named_case.h"
#include "time/history.h"
#include "time/timeline.h"
#include "time/undo.h"

using namespace session;

namespace {
using Grid = std::array<std::uint8_t, FIELD_CELLS>;

// Birth on three, survival on two or three, on the torus.
Grid reference_step(const Grid& g)
{
    // Value-initialised, so the cells start at zero. The result goes into a second grid because
    // the neighbour counts must all read the old generation.
    Grid next{};
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y) {
            int n = 0;
            // The offsets (0, 0) are skipped, so a cell never counts itself. The coordinates
            // passed on run from -1 to FIELD_SIDE, and bringing them back onto the torus is left
            // to at().
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    n += (dx || dy) && g[at(x + dx, y + dy)] != EMPTY;
            bool live = g[at(x, y)] != EMPTY;
            // The condition before the question mark is the whole of n == 3 || (live && n == 2). A
            // live cell of either race counts as a neighbour but the result is always red, so this
            // reference suits red patterns only.
            next[at(x, y)] = n == 3 || (live && n == 2) ? RED : EMPTY;
        }
    return next;
}

// Cells not listed stay zero, and a cell listed twice keeps its last value.
Grid grid_of(const std::vector<Cell>& cells)
{
    Grid g{};
    for (const Cell& c : cells)
        g[at(c.x, c.y)] = c.value;
    return g;
}

// Steps from the pattern afresh on each call; n = 0 gives the pattern itself.
Grid generation(const std::vector<Cell>& pattern, int n)
{
    Grid g = grid_of(pattern);
    for (int i = 0; i < n; ++i)
        g = reference_step(g);
    return g;
}

// A copy, because the session goes on changing the global field after the moment being checked.
Grid field_now()
{
    Grid g;
    std::memcpy(g.data(), field, FIELD_CELLS);
    return g;
}

// The patterns are chosen for how they repeat: the blinker has period 2, the block never changes,
// and the glider moves one cell diagonally every 4 generations. The R-pentomino keeps changing for
// hundreds of generations, so its steps can be told apart.
const std::vector<Cell> BLINKER = {{50, 49, RED}, {50, 50, RED}, {50, 51, RED}};
const std::vector<Cell> BLOCK = {{20, 20, RED}, {21, 20, RED}, {20, 21, RED}, {21, 21, RED}};
const std::vector<Cell> GLIDER = {{11, 10, RED}, {12, 11, RED}, {10, 12, RED}, {11, 12, RED}, {12, 12, RED}};
const std::vector<Cell> R_PENTOMINO = {{51, 49, RED}, {52, 49, RED}, {50, 50, RED}, {51, 50, RED}, {51, 51, RED}};

// Tests here first queue a script of keys, clicks and looks, then call session_with, which plays
// it, and only then check what was kept. Lambdas given to the script run during session_with, so
// any local they capture by reference must still exist then.
class TimeKeys : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        // The count is a global that start-up leaves alone, so without this a test would begin at
        // the step where the one before it ended.
        step_count = 0;
        pace = PACE_MAX;
    }
    // The target is an absolute step, not a number of generations: from step 18,
    // run_until_step(25) adds 7. The lambda takes steps by value because it is called after this
    // function has returned.
    static void run_until_step(std::uint32_t steps)
    {
        key(WINDOW_KEY_RUN, "Space");
        headless_add(hold_until(AWAY.x, AWAY.y, 0, [steps] { return step_count >= steps; }, "run"));
        key(WINDOW_KEY_RUN, "Space again");
    }
    // Keeps the field, the step count and the title at the next reading.
    void look()
    {
        // The three lists grow together, so index i in each of them belongs to the i-th look of
        // the script.
        at_reading(AWAY, 0, [this] {
            fields.push_back(field_now());
            steps.push_back(step_count);
            titles.push_back(headless_title());
        });
    }
    void session_with(const std::vector<Cell>& pattern)
    {
        // Exit is queued here, after everything the test has scripted, so a test must queue all
        // its acts before calling this.
        click(EXIT_BUTTON);
        run_session([&] {
            fill(field, pattern);
            pace = PACE_MAX;
        });
    }
    std::vector<Grid> fields;
    std::vector<std::uint32_t> steps;
    std::vector<std::string> titles;
};

// A key sequence on a small field, and after each act the generation of
// the pattern and the step count expected on screen.
struct Act {
    WindowKey key;              // pressed (0: none)
    // Read only for WINDOW_KEY_RUN; other acts give 0 to reach the two fields after it.
    // {WINDOW_KEY_RUN, 25, 25, 25} runs to step 25 and expects generation 25 at step 25.
    std::uint32_t until = 0;    // with WINDOW_KEY_RUN: Space, the run to this step, Space
    int generation;
    std::uint32_t step;
};
struct Sequence : NamedCase {
    const std::vector<Cell>* pattern;
    std::vector<Act> acts;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one TimeKeys already has.
class KeySequence : public TimeKeys, public ::testing::WithParamInterface<Sequence> {};

TEST_P(KeySequence, ShowsTheGenerationAndItsStep)
{
    const Sequence& s = GetParam();
    // One look follows each act, so fields[i] and steps[i] show the state just after acts[i].
    for (const Act& a : s.acts) {
        if (a.key == WINDOW_KEY_RUN)
            run_until_step(a.until);
        else
            key(a.key);
        look();
    }
    session_with(*s.pattern);
    // An ASSERT, because the loop below indexes both lists by act and would run past their ends if
    // a look had not happened.
    ASSERT_EQ(fields.size(), s.acts.size());
    for (std::size_t i = 0; i < s.acts.size(); ++i) {
        EXPECT_EQ(steps[i], s.acts[i].step) << "after act " << i;
        EXPECT_TRUE(fields[i] == generation(*s.pattern, s.acts[i].generation))
            << "after act " << i << ": not generation " << s.acts[i].generation;
    }
}

// In RunAfterSteppingBackGoesOnFromThere the second run starts at 18 and makes 7 new generations.
// In HomeIsUndone, undo brings back the history as well as the field, so Back then reaches 11;
// that Back does not drop the redo, which still leads to generation 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequence,
    ::testing::Values(
        Sequence{{"StepThenBack"}, &BLINKER,
                 {{WINDOW_KEY_STEP, 0, 1, 1}, {WINDOW_KEY_STEP, 0, 2, 2}, {WINDOW_KEY_BACK, 0, 1, 1},
                  {WINDOW_KEY_BACK, 0, 0, 0}}},
        Sequence{{"BackPastTheStartDoesNothing"}, &GLIDER,
                 {{WINDOW_KEY_STEP, 0, 1, 1}, {WINDOW_KEY_BACK, 0, 0, 0}, {WINDOW_KEY_BACK, 0, 0, 0},
                  {WINDOW_KEY_FIRST, 0, 0, 0}, {WINDOW_KEY_STEP, 0, 1, 1}}},
        Sequence{{"RunThenHome"}, &R_PENTOMINO,
                 {{WINDOW_KEY_RUN, 30, 30, 30}, {WINDOW_KEY_BACK, 0, 29, 29}, {WINDOW_KEY_FIRST, 0, 0, 0},
                  {WINDOW_KEY_STEP, 0, 1, 1}}},
        Sequence{{"RunAfterSteppingBackGoesOnFromThere"}, &R_PENTOMINO,
                 {{WINDOW_KEY_RUN, 20, 20, 20}, {WINDOW_KEY_BACK, 0, 19, 19}, {WINDOW_KEY_BACK, 0, 18, 18},
                  {WINDOW_KEY_RUN, 25, 25, 25}, {WINDOW_KEY_BACK, 0, 24, 24}, {WINDOW_KEY_FIRST, 0, 0, 0}}},
        Sequence{{"HomeIsUndone"}, &GLIDER,
                 {{WINDOW_KEY_RUN, 12, 12, 12}, {WINDOW_KEY_FIRST, 0, 0, 0}, {WINDOW_KEY_UNDO, 0, 12, 12},
                  {WINDOW_KEY_BACK, 0, 11, 11}, {WINDOW_KEY_REDO, 0, 0, 0}}}),
    case_name);

TEST_F(TimeKeys, ARunAfterSteppingBackDropsTheGenerationsAhead)
{
    run_until_step(20);
    for (int i = 0; i < 5; ++i)
        key(WINDOW_KEY_BACK);
    // Going from 20 back to 15 leaves the length at 20. The next step makes generation 16 and
    // discards the old 16 to 20, so the length falls to 16.
    std::uint32_t length_back = 0, length_on = 0;
    at_reading(AWAY, 0, [&] { length_back = history_length(); });
    key(WINDOW_KEY_STEP);
    at_reading(AWAY, 0, [&] { length_on = history_length(); });
    session_with(R_PENTOMINO);
    EXPECT_EQ(length_back, 20u) << "going back keeps what lies ahead";
    EXPECT_EQ(length_on, 16u) << "steps 1 … 16 after the first";
}

TEST_F(TimeKeys, SpaceDuringARunEndsItWithoutTheReport)
{
    key(WINDOW_KEY_RUN, "Space");
    headless_add(hold_until(AWAY.x, AWAY.y, BUTTON_MIDDLE, [] { return step_count >= 5; }, "run"));
    // Space and the full chord (middle button, Ctrl and Alt) come in the same script step, so the
    // test shows which of them ends the run.
    ScriptStep stop = hold(AWAY.x, AWAY.y, BUTTON_MIDDLE, 2, "Space with the chord held");
    stop.window_key = WINDOW_KEY_RUN;
    stop.shift = SHIFT_CTRL | SHIFT_ALT;
    headless_add(stop);
    look();
    // Capturing has to start before session_with, since the run and anything it prints happen
    // inside that call.
    testing::internal::CaptureStdout();
    session_with(BLINKER);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(steps.at(0), 5u);
}

TEST_F(TimeKeys, KeysInADialogDoNothing)
{
    click(HELP_BUTTON, "Помощь");
    key(WINDOW_KEY_STEP, "N on the help page");
    key(WINDOW_KEY_RANDOM, "R on the help page");
    // The right button is let go between the two presses so that they are separate: the first
    // turns the page, the second closes the help. The look then sees the field outside the dialog.
    headless_add(hold(300, 300, BUTTON_RIGHT, 3, "next page"));
    headless_add(hold(300, 300, 0, 3, "let go"));
    headless_add(hold(300, 300, BUTTON_RIGHT, 3, "close"));
    headless_add(hold(300, 300, 0, 3, "let go"));
    look();
    session_with(BLINKER);
    EXPECT_EQ(steps.at(0), 0u);
    EXPECT_TRUE(fields.at(0) == grid_of(BLINKER));
}

Point cell(int x, int y) { return {cell_px(x), cell_px(y)}; }

TEST_F(TimeKeys, UndoAndRedoGoThroughStrokesClearLoadRandomAndHome)
{
    std::vector<std::uint8_t> slot(FIELD_CELLS, EMPTY);
    slot[at(70, 70)] = GREEN;
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the session loads it. The relative name puts it in the test's own folder, and the
    // green cell tells the loaded field from the red painted ones.
    std::ofstream("save0.dat", std::ios::binary).write(reinterpret_cast<const char*>(slot.data()), FIELD_CELLS);

    click(cell(10, 10), "a click");                           // 1
    // The button stays down across all five cells, so they form one stroke and one undo step. The
    // release after the loop ends it.
    for (int x = 20; x <= 24; ++x)
        headless_add(hold(cell_px(x), cell_px(20), BUTTON_LEFT, 5, "stroke"));
    headless_add(hold(cell_px(24), cell_px(20), 0, 2, "stroke ends"));  // 2
    run_until_step(3);                                        // not a change
    click(CLEAR_BUTTON, "Clear");                              // 3
    click(LOAD_BUTTON, "Load");
    click(dialog_button(0), "Поле 1");                         // 4
    key(WINDOW_KEY_RANDOM);                                   // 5
    look();                                                   // 0: the random field
    // The undos go back from change 5 to change 1. The run is not a change, so undoing Clear shows
    // step 3, while undoing the stroke goes straight to the state before it, at step 0.
    for (int i = 0; i < 5; ++i) {
        key(WINDOW_KEY_UNDO);
        look();                                               // 1 … 5
    }
    key(WINDOW_KEY_UNDO, "nothing left to undo");
    look();                                                   // 6
    // Redo replays changes 1 to 5 in order, so look 7 is the click and look 11 the random field.
    for (int i = 0; i < 5; ++i) {
        key(WINDOW_KEY_REDO, "redo");
        look();                                               // 7 … 11
    }
    // Undoing R leaves the loaded field with one redo waiting. The click at (30, 30) discards it,
    // so the redo after it must change nothing.
    key(WINDOW_KEY_UNDO);
    click(cell(30, 30), "a new change drops the redo");
    key(WINDOW_KEY_REDO);
    look();                                                   // 12
    session_with({});

    Grid painted = grid_of({{10, 10, RED}, {20, 20, RED}, {21, 20, RED}, {22, 20, RED}, {23, 20, RED}, {24, 20, RED}});
    Grid after_run = painted;
    for (int i = 0; i < 3; ++i)
        after_run = reference_step(after_run);
    Grid loaded = grid_of({{70, 70, GREEN}});
    // A fill at 35 percent gives about 3500 live cells out of 10000, so 3000 leaves ample room for
    // chance.
    int live = 0;
    for (std::uint8_t c : fields[0])
        live += c == RED;
    EXPECT_GT(live, 3000) << "R filled the field";
    EXPECT_TRUE(fields[1] == loaded) << "undo R";
    EXPECT_TRUE(fields[2] == Grid{}) << "undo Load";
    EXPECT_TRUE(fields[3] == after_run) << "undo Clear: the field after the run";
    EXPECT_EQ(steps[3], 3u) << "undo Clear brings the step count back";
    EXPECT_TRUE(fields[4] == grid_of({{10, 10, RED}})) << "undo the stroke: all five cells";
    EXPECT_EQ(steps[4], 0u);
    EXPECT_TRUE(fields[5] == Grid{}) << "undo the click";
    EXPECT_TRUE(fields[6] == Grid{});
    EXPECT_TRUE(fields[7] == grid_of({{10, 10, RED}}));
    EXPECT_TRUE(fields[8] == painted);
    EXPECT_EQ(steps[8], 0u) << "redo the stroke: the state right after it";
    EXPECT_TRUE(fields[9] == Grid{});
    EXPECT_EQ(steps[9], 0u) << "redo Clear";
    EXPECT_TRUE(fields[10] == loaded);
    EXPECT_TRUE(fields[11] == fields[0]) << "redo R: the same random field";
    Grid last = loaded;
    last[at(30, 30)] = RED;
    EXPECT_TRUE(fields[12] == last) << "nothing to redo after a new change";
}

TEST_F(TimeKeys, MoreThanAHundredChangesAreUndone)
{
    constexpr int CHANGES = UNDO_STEPS + 5;
    // Each click lands on a different cell, so each adds one live cell and none is toggled off: i
    // = 99 gives (99, 0) and i = 104 gives (4, 2).
    for (int i = 0; i < CHANGES; ++i)
        click(cell(i % 100, i / 100 * 2), "a cell");
    // Stops one short of the limit, so that the look sees the last undo still to come. With
    // UNDO_STEPS at 100, 105 clicks less 99 undos leave 6 cells, the hundredth undo leaves 5, and
    // one more changes nothing.
    for (int i = 0; i < UNDO_STEPS - 1; ++i)
        key(WINDOW_KEY_UNDO);
    look();  // 0: the oldest change left
    key(WINDOW_KEY_UNDO);
    look();  // 1: every change kept undone
    key(WINDOW_KEY_UNDO, "none left");
    look();  // 2
    session_with({});
    auto live = [](const Grid& g) {
        int n = 0;
        for (std::uint8_t c : g)
            n += c != EMPTY;
        return n;
    };
    EXPECT_GE(UNDO_STEPS, 100);
    EXPECT_EQ(live(fields[0]), CHANGES - UNDO_STEPS + 1);
    EXPECT_EQ(live(fields[1]), CHANGES - UNDO_STEPS) << "the oldest changes are forgotten";
    EXPECT_TRUE(fields[2] == fields[1]);
}

// The title's note after running or stepping a pattern.
struct SettledCase : NamedCase {
    const std::vector<Cell>* pattern;
    std::uint32_t steps;
    const char* note;  // how the title ends, "" for none
};

// SettledCase holds a pointer, so even the empty pattern needs a named object that outlives the
// test.
const std::vector<Cell> NONE = {};

class Settled : public TimeKeys, public ::testing::WithParamInterface<SettledCase> {};

TEST_P(Settled, TheTitleSaysSo)
{
    run_until_step(GetParam().steps);
    look();
    session_with(*GetParam().pattern);
    const std::string& title = titles.at(0);
    std::string note = GetParam().note;
    // Every title ends with an empty string, so the suffix test would pass whatever the title
    // said. The case without a note checks that neither phrase appears.
    if (note.empty()) {
        EXPECT_EQ(title.find("поле пусто"), std::string::npos) << title;
        EXPECT_EQ(title.find("повтор"), std::string::npos) << title;
    } else {
        // The sizes are unsigned; with a title shorter than the note the subtraction below would
        // wrap and substr would throw.
        ASSERT_GE(title.size(), note.size());
        EXPECT_EQ(title.substr(title.size() - note.size()), note) << title;
    }
}

// The glider needs 4 generations for each of the 100 diagonal cells, so it is back at its start at
// step 400 exactly and has no repeat at 399. An empty field has a note of its own in place of a
// repeat.
INSTANTIATE_TEST_SUITE_P(
    Fields, Settled,
    ::testing::Values(SettledCase{{"Empty"}, &NONE, 1, " — поле пусто"},
                      SettledCase{{"Block"}, &BLOCK, 3, " — повтор с шага 0, период 1"},
                      SettledCase{{"Blinker"}, &BLINKER, 5, " — повтор с шага 0, период 2"},
                      SettledCase{{"GliderRoundTheTorus"}, &GLIDER, 400, " — повтор с шага 0, период 400"},
                      SettledCase{{"GliderNotYetRound"}, &GLIDER, 399, ""},
                      SettledCase{{"RPentominoStillChanging"}, &R_PENTOMINO, 300, ""}),
    case_name);

TEST_F(TimeKeys, TheNoteGoesWithAnEditAndComesBackWithItsUndo)
{
    run_until_step(4);
    // The looks are 0 after the run, 1 after the edit, 2 after its undo, 3 after Home and 4 after
    // undoing Home.
    look();
    click(cell(80, 80), "an edit");
    look();
    key(WINDOW_KEY_UNDO);
    look();
    key(WINDOW_KEY_FIRST);
    look();
    key(WINDOW_KEY_UNDO, "undo Home");
    look();
    session_with(BLOCK);
    EXPECT_NE(titles[0].find("повтор с шага 0, период 1"), std::string::npos) << titles[0];
    EXPECT_EQ(titles[1].find("повтор"), std::string::npos) << titles[1];
    EXPECT_NE(titles[2].find("повтор с шага 0, период 1"), std::string::npos) << titles[2];
    EXPECT_EQ(titles[3].find("повтор"), std::string::npos) << "the first generation repeats nothing: " << titles[3];
    // The space after the 4 keeps a step such as 40 from matching.
    EXPECT_NE(titles[4].find("шаг 4 "), std::string::npos) << titles[4];
    EXPECT_NE(titles[4].find("повтор с шага 0, период 1"), std::string::npos) << "undoing Home: " << titles[4];
}

TEST_F(TimeKeys, SteppingBackToTheCycleStartNamesAnEarlierRepeat)
{
    // A block stepped back to step 5 still repeats from step 0; at the
    // first generation there is nothing before it to repeat.
    run_until_step(6);
    key(WINDOW_KEY_BACK);
    look();
    key(WINDOW_KEY_FIRST);
    look();
    session_with(BLOCK);
    EXPECT_NE(titles[0].find("повтор с шага 0, период 1"), std::string::npos) << titles[0];
    EXPECT_EQ(titles[1].find("повтор"), std::string::npos) << "the first has nothing before it: " << titles[1];
}

TEST_F(TimeKeys, WithSTheRunStopsAtTheFirstRepeat)
{
    key(WINDOW_KEY_STOP_SETTLED);
    look();
    // Not run_until_step: the run should end by itself, and a closing Space would then start
    // another.
    key(WINDOW_KEY_RUN, "Space");
    headless_add(hold_until(AWAY.x, AWAY.y, 0, [] { return step_count >= 2; }, "run"));
    // Extra readings after step 2, in which a run that had not stopped could go on. A count still
    // at 2 shows that it did stop.
    headless_add(hold(AWAY.x, AWAY.y, 0, 3, "the run has ended by itself"));
    look();
    key(WINDOW_KEY_STOP_SETTLED);
    look();
    session_with(BLINKER);
    EXPECT_NE(titles[0].find(" — стоп при повторе"), std::string::npos) << titles[0];
    EXPECT_EQ(steps[1], 2u) << "the blinker's field repeats at step 2";
    EXPECT_NE(titles[1].find(" — стоп при повторе — повтор с шага 0, период 2"), std::string::npos) << titles[1];
    EXPECT_EQ(titles[2].find("стоп при повторе"), std::string::npos) << titles[2];
}

TEST_F(TimeKeys, TheKeyPageOpensAndAnyKeyClosesIt)
{
    // A grid line of the view, under the page's white box.
    auto probe = [] { return screen_pixels[200][VIEW_LEFT + 4 * 99]; };
    std::uint8_t before = 0, box = 0, after = 0;
    // Each probe is read during the session, before the page opens, while it is open and after it
    // closes.
    at_reading(AWAY, 0, [&] { before = probe(); });
    key(WINDOW_KEY_KEYS_PAGE, "F1");
    at_reading({300, 300}, 0, [&] { box = probe(); });
    key(WINDOW_KEY_OTHER, "any key");
    look();
    at_reading(AWAY, 0, [&] { after = probe(); });
    key(WINDOW_KEY_KEYS_PAGE, "F1 again");
    // This point is over cell (65, 65) at 1:1, so a click that reached the field would show in the
    // second look.
    click(300, 300, "a click closes it too");
    look();
    session_with(BLINKER);
    // If the pixel were white already, finding it white under the box would prove nothing.
    EXPECT_NE(before, COLOUR_WHITE);
    EXPECT_EQ(box, COLOUR_WHITE) << "the page's box over the view";
    EXPECT_EQ(after, before) << "the view repainted";
    EXPECT_TRUE(fields[0] == grid_of(BLINKER));
    EXPECT_TRUE(fields[1] == grid_of(BLINKER)) << "the click that closed the page painted nothing";
}

TEST(RandomField, ThirtyFivePercentLiveAndTheRacesEven)
{
    // A fixed seed gives the same fields on every run, so the tolerances below cannot fail now and
    // then by chance.
    random_seed(22);
    static Field f;
    long live = 0, red = 0, green = 0, other_race = 0;
    for (int i = 0; i < 100; ++i) {
        // The same array is filled again each time. A fill that left earlier cells in place would
        // push the live share well above 0.35.
        random_fill(f, GREEN, false);
        for (std::uint8_t c : f) {
            live += c != EMPTY;
            other_race += c != EMPTY && c != GREEN;
        }
    }
    // The share is taken over a million cells, where chance moves it by about 0.0005, so 0.01 is a
    // wide margin.
    EXPECT_NEAR(double(live) / (100.0 * FIELD_CELLS), 0.35, 0.01);
    EXPECT_EQ(other_race, 0);
    for (int i = 0; i < 100; ++i) {
        random_fill(f, RED, true);
        for (std::uint8_t c : f) {
            red += c == RED;
            green += c == GREEN;
        }
    }
    // Only red and green are summed, so live cells of any other value would pull this share below
    // 0.35.
    EXPECT_NEAR(double(red + green) / (100.0 * FIELD_CELLS), 0.35, 0.01);
    EXPECT_NEAR(double(red) / double(red + green), 0.5, 0.01);
}
}  // namespace
