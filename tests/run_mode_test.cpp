// Run mode driven through the control loop: starting, stopping, the count and the report.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/control_loop.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "app/startup.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "tests/named_case.h"
#include "tests/scripted_mouse.h"
#include "ui/font.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"
#include "view/run.h"

namespace {
// The pixels of the view, row by row.
std::vector<std::uint8_t> view_pixels()
{
    std::vector<std::uint8_t> view;
    for (int y = VIEW_TOP; y <= VIEW_BOTTOM; ++y)
        view.insert(view.end(), &screen_pixels[y][VIEW_LEFT], &screen_pixels[y][VIEW_RIGHT + 1]);
    return view;
}
class RunMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();
        step_count = 0;
        pace = PACE_MAX;  // these count generations against polls; the pace has tests of its own
    }
    static int pixel(int x, int y) { return screen_pixels[y][x]; }

    // Scripts a click on Run, the run until it has made n generations, a
    // click on the label and Exit; then runs the loop.
    static void run_generations(std::uint32_t n)
    {
        click(RUN_BUTTON, "start");
        headless_add(hold_until(
            560, 300, 0, [n] { return step_count >= n; }, "run"));
        click(RUN_BUTTON, "stop");
        click(EXIT_BUTTON);
        control_loop();
    }

    // The same with the stop press made with the given buttons and shift keys
    // held; returns what the program wrote to standard output.
    static std::string stop_run_with(std::uint32_t n, std::uint16_t buttons, std::uint16_t shift)
    {
        click(RUN_BUTTON, "start");
        headless_add(hold_until(
            560, 300, 0, [n] { return step_count >= n; }, "run"));
        ScriptStep stop = hold(RUN_BUTTON.x, RUN_BUTTON.y, buttons, 3, "stop");
        stop.shift = shift;
        headless_add(stop);
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 2, "release"));
        click(EXIT_BUTTON);
        ::testing::internal::CaptureStdout();
        control_loop();
        return ::testing::internal::GetCapturedStdout();
    }

    // A glider near the top-left corner, painted by clicks.
    static void paint_glider()
    {
        const int cells[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
        for (const auto& c : cells)
            click(cell_px(c[0]), cell_px(c[1]), "glider");
    }

    // The field the glider gives after n generations under the selected rules.
    static void expected_after(Field out, std::uint32_t n)
    {
        Field saved;
        std::memcpy(saved, field, sizeof saved);
        clear_field();
        const int cells[5][2] = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
        for (const auto& c : cells)
            field[cell_index(c[0], c[1])] = RED;
        for (std::uint32_t i = 0; i < n; ++i)
            step_one_race_turbo();
        std::memcpy(out, field, sizeof saved);
        std::memcpy(field, saved, sizeof saved);
    }

    // The view at 1:1, origin (0, 0), shows exactly the cells of f.
    static void expect_view_shows(const Field f)
    {
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y) {
                ASSERT_EQ(pixel(cell_px(x), cell_px(y)), cell_colour(f[cell_index(x, y)]))
                    << x << "," << y;
            }
    }
};

TEST_F(RunMode, AClickStartsARunThatAClickOnTheLabelStops)
{
    paint_glider();
    run_generations(500u);
    EXPECT_GE(step_count, 500u);
    EXPECT_LT(step_count, 510u);
    Field want;
    expected_after(want, step_count);
    EXPECT_EQ(std::memcmp(field, want, sizeof want), 0);
    expect_view_shows(want);
    EXPECT_EQ(zoom, 1);
}

// The press that starts a run, held or let go: held past the quarter second
// it gives a single generation wherever the pointer has slid; let go sooner,
// even off the label, it was a click and the run goes on.
struct StartPress : NamedCase {
    std::vector<ScriptStep> steps;  // from the press on "Запуск" to its release
    bool single_step;
};

class RunStart : public RunMode, public ::testing::WithParamInterface<StartPress> {};

TEST_P(RunStart, AHeldPressGivesOneGenerationWhereverThePointerGoes)
{
    const StartPress& c = GetParam();
    paint_glider();
    for (const ScriptStep& s : c.steps)
        headless_add(s);
    if (!c.single_step) {
        headless_add(hold_until(
            560, 300, 0, [] { return step_count >= 200; }, "run on"));
        click(RUN_BUTTON, "stop");
    }
    click(EXIT_BUTTON);
    control_loop();
    if (c.single_step) {
        EXPECT_EQ(step_count, 1u);
    } else {
        EXPECT_GE(step_count, 200u);
    }
    Field want;
    expected_after(want, step_count);
    EXPECT_EQ(std::memcmp(field, want, sizeof want), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, RunStart,
    ::testing::Values(
        StartPress{{"HeldOnTheLabel"},
                   {hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 400, "hold Run"),
                    hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 2, "release")},
                   true},
        StartPress{{"SlidOffAndHeld"},
                   {hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 5, "press Run"),
                    hold(560, 300, BUTTON_LEFT, 2'000, "slid off, held for 2 s"),
                    hold(560, 300, 0, 2, "release")},
                   true},
        StartPress{{"SlidToTheFarCornerAndHeld"},
                   {hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 5, "press Run"),
                    hold(620, 12, BUTTON_LEFT, 100, "just off the label"),
                    hold(639, 479, BUTTON_LEFT, 2'000, "far corner, held"),
                    hold(639, 479, 0, 2, "release")},
                   true},
        StartPress{{"SlidOffAndLetGoSoon"},
                   {hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 5, "press Run"),
                    hold(560, 300, BUTTON_LEFT, 100, "slid off"),
                    hold(560, 300, 0, 2, "released within the quarter second")},
                   false}),
    case_name);

TEST_F(RunMode, OnlyTheOpenStopRectangleStops)
{
    click(RUN_BUTTON, "start on an empty field");
    // Presses on the button's outermost rows and columns, and elsewhere, are ignored.
    for (auto p : {Point{490, 15}, Point{614, 15}, Point{550, 5},
                   Point{550, 27}, Point{550, 300}, Point{460, 100}})
        headless_add(hold(p.x, p.y, BUTTON_LEFT, 5, "ignored press"));
    headless_add(hold(560, 300, 0, 5, "released"));
    std::uint32_t before_stop = 0;
    headless_add(hold_until(
        560, 300, 0,
        [&] {
            before_stop = step_count;
            return true;
        },
        "count"));
    headless_add(hold(491, 6, BUTTON_LEFT, 3, "stop at the open corner"));
    headless_add(hold(491, 6, 0, 2, "release"));
    click(EXIT_BUTTON);
    control_loop();
    EXPECT_GE(before_stop, 30u) << "the run went on through every ignored press";
    EXPECT_EQ(step_count, before_stop) << "stopped at the first reading in the open rectangle";
}

TEST_F(RunMode, ThePointerStaysRightOfTheViewDuringARun)
{
    click(RUN_BUTTON, "start");
    int seen_x = -1;
    headless_add(hold(100, 100, 0, 5, "try to reach the view"));
    headless_add(hold_until(
        100, 100, 0,
        [&] {
            int x, y;
            mouse_driver_pointer(x, y);
            seen_x = x;
            return true;
        },
        "look"));
    headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 3, "stop"));
    headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 2, "release"));
    headless_add(hold(100, 100, 0, 2, "free again"));
    headless_add(hold_until(
        100, 100, 0,
        [&] {
            int x, y;
            mouse_driver_pointer(x, y);
            return x == 100;
        },
        "range restored"));
    click(EXIT_BUTTON);
    control_loop();
    EXPECT_EQ(seen_x, RUN_POINTER_LEFT);
    EXPECT_EQ(field[cell_index((100 - VIEW_LEFT) / 4, (100 - VIEW_TOP) / 4)], EMPTY)
        << "no cell painted during the run";
}

TEST_F(RunMode, AZoomedViewSwitchesToOneToOneKeepingTheOrigin)
{
    zoom = 5, view_x = 90, view_y = 0;
    for (int y = 49; y <= 51; ++y)
        field[cell_index(50, y)] = RED;  // a blinker, out of sight at 5:1
    run_generations(3u);
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(view_x, 90);
    ASSERT_EQ(step_count, 3u);
    // After an odd number of generations the blinker lies along row 50.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) {
            bool live = y == 50 && x >= 49 && x <= 51;
            ASSERT_EQ(field[cell_index(x, y)], live ? RED : EMPTY) << x << "," << y;
            int sx = cell_px((x - 90 + 100) % 100), sy = cell_px(y);
            ASSERT_EQ(pixel(sx, sy), cell_colour(live ? RED : EMPTY)) << x << "," << y;
        }
    EXPECT_EQ(pixel(44, 100), COLOUR_BLACK) << "the 1:1 grid";
}

struct ReportCase : NamedCase {
    std::uint16_t buttons;
    std::uint16_t shift;
    bool printed;
};

class RunReport : public RunMode, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(RunReport, PrintedOnlyUnderTheChord)
{
    const ReportCase& c = GetParam();
    std::string out = stop_run_with(5, c.buttons, c.shift);
    if (c.printed) {
        EXPECT_EQ(out, "Maked " + std::to_string(step_count) + " steps.\n");
        int white = 0;
        for (int x = 0; x < 18 * 8; ++x)
            for (int y = 0; y < 16; ++y)
                white += pixel(x, y) == COLOUR_WHITE;
        EXPECT_GT(white, 40) << "the report on the title strip";
    } else {
        EXPECT_EQ(out, "");
        EXPECT_EQ(pixel(0, 0), COLOUR_LIGHT_GREY);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chords, RunReport,
    ::testing::Values(
        ReportCase{{"Chord"}, BUTTON_LEFT | BUTTON_MIDDLE, SHIFT_CTRL | SHIFT_ALT, true},
        ReportCase{{"NoMiddle"}, BUTTON_LEFT, SHIFT_CTRL | SHIFT_ALT, false},
        ReportCase{{"NoAlt"}, BUTTON_LEFT | BUTTON_MIDDLE, SHIFT_CTRL, false},
        ReportCase{{"LeftShiftToo"}, BUTTON_LEFT | BUTTON_MIDDLE, SHIFT_CTRL | SHIFT_ALT | SHIFT_LEFT,
                   false},
        ReportCase{{"RightShiftToo"}, BUTTON_LEFT | BUTTON_MIDDLE,
                   SHIFT_CTRL | SHIFT_ALT | SHIFT_RIGHT, false}),
    case_name);

// A run's turns leave what each turn as stated leaves: field copied into
// shown, one generation, the differential redraw of field against shown.
// Under each rule setting, on a soup with bytes of no colour and GREEN cells,
// at an origin that wraps: the same grids and the same view to the pixel.
TEST_F(RunMode, ARunLeavesWhatItsTurnsOneByOneLeave)
{
    struct State {
        Field field, shown;
        std::vector<std::uint8_t> view;
    };
    auto take = [] {
        State s;
        std::memcpy(s.field, field, sizeof field);
        std::memcpy(s.shown, shown, sizeof shown);
        s.view = view_pixels();
        return s;
    };
    auto put = [](const State& s) {
        std::memcpy(field, s.field, sizeof field);
        std::memcpy(shown, s.shown, sizeof shown);
        for (int y = VIEW_TOP, i = 0; y <= VIEW_BOTTOM; ++y, i += VIEW_SIDE + 1)
            std::memcpy(&screen_pixels[y][VIEW_LEFT], &s.view[i], VIEW_SIDE + 1);
    };
    // Bytes of no colour make the run step bytes (under the one-race full
    // scan they may stay; elsewhere they die and the run goes on in bits);
    // a field of cells alone is stepped in bits from the start.
    const std::uint8_t with_odd_bytes[] = {EMPTY, EMPTY, EMPTY, RED, RED, GREEN, 3, 255};
    const std::uint8_t cells_only[] = {EMPTY, EMPTY, EMPTY, EMPTY, RED, RED, GREEN, EMPTY};
    for (int setting = 0; setting < 8; ++setting) {
        const bool odd = setting >= 4;
        SCOPED_TRACE("turbo " + std::to_string(setting & 1) + ", two races " + std::to_string((setting >> 1) & 1) +
                     (odd ? ", bytes of no colour" : ", cells only"));
        SetUp();
        turbo = static_cast<std::uint8_t>(setting & 1), two_races = static_cast<std::uint8_t>((setting >> 1) & 1);
        view_x = 37, view_y = 81;
        std::mt19937 random(static_cast<unsigned>(setting));
        // The table chosen first: indexing the conditional of two arrays
        // reads zeros under GCC 12's undefined-behaviour sanitizer at -O0.
        const std::uint8_t* const values = odd ? with_odd_bytes : cells_only;
        for (int k = 0; k < FIELD_CELLS; ++k)
            field[k] = values[random() % 8];
        load_font();
        draw_grid();
        draw_field();  // shown still empty: every cell with a colour painted
        const State before = take();
        // Run mode itself: pressed on Run and let go, 40 generations, the stop press.
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 1, "released"));
        headless_add(hold_until(
            560, 300, 0, [] { return step_count >= 40u; }, "run"));
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 2, "stop"));
        run_mode();
        const State after_run = take();

        put(before);
        for (std::uint32_t g = 0; g < step_count; ++g) {
            copy_field_to_shown();
            step_field(rules_of_switches(two_races != 0, turbo != 0), nullptr, nullptr);
            draw_field();
        }
        const State want = take();
        EXPECT_EQ(std::memcmp(after_run.field, want.field, sizeof want.field), 0);
        EXPECT_EQ(std::memcmp(after_run.shown, want.shown, sizeof want.shown), 0);
        EXPECT_TRUE(after_run.view == want.view) << "the view square";
        EXPECT_NE(std::memcmp(before.view.data(), want.view.data(), want.view.size()), 0) << "the run painted";
    }
}

// While a run keeps the field in bits, field's bytes lag behind; the title
// and a picture taken then must show the generation the run has reached.
TEST_F(RunMode, MidRunTheTitleAndATakenPictureShowTheRunsGeneration)
{
    std::mt19937 random(4);
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = random() % 3 == 0 ? (random() % 2 ? RED : GREEN) : EMPTY;
    load_font();
    draw_grid();
    draw_field();
    std::string title;
    int red = -1, green = -1;
    Field generation;
    std::vector<std::uint8_t> picture;
    headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 1, "released"));
    headless_add(hold_until(
        560, 300, 0,
        [&] {
            if (step_count < 25)
                return false;
            const BitField* bits = run_generation_in_bits();
            if (bits == nullptr)
                return true;  // fails below
            red = population_of(bits->red), green = population_of(bits->green);
            field_of_bits(*bits, generation);
            title = window_title_compose();
            screen_settle();  // as a present or a screenshot takes the picture
            picture = view_pixels();
            return true;
        },
        "run"));
    headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 2, "stop"));
    run_mode();
    ASSERT_GE(red, 0) << "the run kept a field of cells in bits";
    EXPECT_NE(title.find("клеток " + std::to_string(red + green) + " "), std::string::npos) << title;
    // The picture is the generation's: drawn afresh from its bytes it is the same.
    std::memcpy(field, generation, sizeof field);
    clear_shown();
    draw_grid();
    draw_field();
    const std::vector<std::uint8_t> fresh = view_pixels();
    EXPECT_TRUE(picture == fresh) << "the view as the run's generation paints it";
}

// A settled field of blinkers changes the same cells every generation: the
// pictures taken one generation after another (each present paints what
// changed since the one before) show each generation's blinkers.
TEST_F(RunMode, PicturesOfASettledFieldShowEachGenerationsBlinkers)
{
    for (int setting = 0; setting < 4; ++setting) {
        SCOPED_TRACE("turbo " + std::to_string(setting & 1) + ", two races " + std::to_string(setting >> 1));
        SetUp();
        turbo = static_cast<std::uint8_t>(setting & 1), two_races = static_cast<std::uint8_t>(setting >> 1);
        std::memset(field, EMPTY, sizeof field);
        for (int x = 3; x < FIELD_SIDE; x += 12)
            for (int d = -1; d <= 1; ++d)
                field[x * FIELD_SIDE + 50 + d] = RED, field[(x + 6 + d) % FIELD_SIDE * FIELD_SIDE + 20] = RED;
        load_font();
        draw_grid();
        draw_field();
        struct Picture {
            Field generation;
            std::vector<std::uint8_t> view;
        };
        std::vector<Picture> pictures;
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, 0, 1, "released"));
        headless_add(hold_until(
            560, 300, 0,
            [&] {
                if (step_count < 10)
                    return false;
                const BitField* bits = run_generation_in_bits();
                if (bits == nullptr)
                    return true;  // fails below
                Picture p;
                field_of_bits(*bits, p.generation);
                screen_settle();  // as a present takes the picture
                p.view = view_pixels();
                pictures.push_back(p);
                return step_count >= 16;
            },
            "run"));
        headless_add(hold(RUN_BUTTON.x, RUN_BUTTON.y, BUTTON_LEFT, 2, "stop"));
        run_mode();
        ASSERT_GE(pictures.size(), 6u) << "the run kept the field in bits";
        for (const Picture& p : pictures) {
            std::memcpy(field, p.generation, sizeof field);
            clear_shown();
            draw_grid();
            draw_field();
            const std::vector<std::uint8_t> fresh = view_pixels();
            EXPECT_TRUE(p.view == fresh) << "picture " << &p - pictures.data();
        }
    }
}

TEST_F(RunMode, TheReportPrintsTheCountAsASigned32BitNumber)
{
    step_count = 0x7FFFFFFFu;  // the next generation passes 2^31
    std::string out = stop_run_with(0x80000000u, BUTTON_LEFT | BUTTON_MIDDLE, SHIFT_CTRL | SHIFT_ALT);
    std::int32_t as_long = static_cast<std::int32_t>(step_count);
    EXPECT_LT(as_long, 0);
    EXPECT_EQ(out, "Maked " + std::to_string(as_long) + " steps.\n");
}
}  // namespace
