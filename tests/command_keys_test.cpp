// Every panel command from the keyboard, in a whole session on the scripted
// platform: M, Ctrl+S, Ctrl+O, C, 2, T, X, H and Ctrl+Q do what their
// buttons and the race selector do; in the dialogs Escape cancels, the
// digits choose slots, and the arrows with Enter choose a button and, for a
// magnification, the origin; the page is told which dialog is open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/modes.h"
#include "dialog_session.h"
#include "platform/headless/headless.h"
#include "tests/named_case.h"
#include "time/timeline.h"
#include "words/words.h"

using namespace session;

namespace {

void keys(std::initializer_list<WindowKey> ks)
{
    for (WindowKey k : ks)
        key(k);
}

WindowKey digit(int d) { return static_cast<WindowKey>(WINDOW_KEY_DIGIT_0 + d); }

std::vector<char> slot_bytes(int slot)
{
    std::ifstream in("save" + std::to_string(slot) + ".dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CommandKeys : public InTempDir {
protected:
    // A session on a field with a glider, ended by the Exit button.
    void session()
    {
        click(EXIT_BUTTON);
        run_session([] {
            for (auto [x, y] : {Point{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}})
                field[cell_index(x, y)] = RED;
        });
    }
    static int live()
    {
        int n = 0;
        for (std::uint8_t c : field)
            n += c != EMPTY;
        return n;
    }
};

// The zoom dialog by its keys: the zoom and origin it ends with.
struct ZoomCase : NamedCase {
    std::vector<WindowKey> keys;  // after M
    std::int16_t zoom, x, y;
};

class ZoomKeys : public CommandKeys, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomKeys, ChooseTheZoomAndTheOrigin)
{
    const ZoomCase& c = GetParam();
    key(WINDOW_KEY_ZOOM, "M");
    for (WindowKey k : c.keys)
        key(k);
    at_reading(AWAY, 0, [] {
        EXPECT_TRUE(view_shows_field());
        EXPECT_EQ(headless_open_said(), "");
    });
    session();
    EXPECT_EQ(zoom, c.zoom);
    EXPECT_EQ(view_x, c.x);
    EXPECT_EQ(view_y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ZoomKeys,
    ::testing::Values(
        ZoomCase{{"EscapeIsCancel"}, {WINDOW_KEY_ESCAPE}, 1, 0, 0},
        ZoomCase{{"DigitOneIsOneToOne"}, {digit(1)}, 1, 0, 0},
        // The first arrow shows the frame at (0, 0), the next ones move it.
        ZoomCase{{"FiveThenArrowsAndEnter"},
                 {digit(5), WINDOW_KEY_RIGHT, WINDOW_KEY_RIGHT, WINDOW_KEY_RIGHT, WINDOW_KEY_DOWN, WINDOW_KEY_ENTER},
                 5, 2, 1},
        ZoomCase{{"ArrowsRoundTheTorus"},
                 {digit(0), WINDOW_KEY_UP, WINDOW_KEY_UP, WINDOW_KEY_LEFT, WINDOW_KEY_ENTER}, 10, 99, 99},
        // Down rings "1:1" first, then "2:1"; Enter presses it.
        ZoomCase{{"RingAndEnter"},
                 {WINDOW_KEY_DOWN, WINDOW_KEY_DOWN, WINDOW_KEY_ENTER, WINDOW_KEY_DOWN, WINDOW_KEY_DOWN, WINDOW_KEY_ENTER},
                 2, 0, 1},
        // Up from nothing rings the last button, "Отмена".
        ZoomCase{{"UpRingsCancel"}, {WINDOW_KEY_UP, WINDOW_KEY_ENTER}, 1, 0, 0},
        // Escape while picking the origin: the whole field, as "Отмена".
        ZoomCase{{"EscapeWhilePicking"}, {digit(2), WINDOW_KEY_DOWN, WINDOW_KEY_DOWN, WINDOW_KEY_ESCAPE}, 1, 0, 0},
        // Enter before any arrow has shown the frame takes nothing.
        ZoomCase{{"EnterWithoutAFrameWaits"}, {digit(5), WINDOW_KEY_ENTER, WINDOW_KEY_ESCAPE}, 1, 0, 0}),
    case_name);

TEST_F(CommandKeys, TheRingIsDrawnOnlyOnceAnArrowIsPressed)
{
    const Point corner{DIALOG_COLUMN - 4, dialog_button_top(1) - 4};
    std::uint8_t before = 0, ringed = 0, moved = 0;
    key(WINDOW_KEY_ZOOM, "M");
    at_reading(AWAY, 0, [&] {
        before = screen_pixels[corner.y][corner.x];
        EXPECT_TRUE(dialog_box_with_raised_buttons(5));
        EXPECT_EQ(headless_open_said(), words().say.open_zoom);
    });
    keys({WINDOW_KEY_DOWN, WINDOW_KEY_DOWN});
    at_reading(AWAY, 0, [&] { ringed = screen_pixels[corner.y][corner.x]; });
    key(WINDOW_KEY_DOWN);
    at_reading(AWAY, 0, [&] { moved = screen_pixels[corner.y][corner.x]; });
    key(WINDOW_KEY_ESCAPE);
    session();
    EXPECT_EQ(before, COLOUR_WHITE);
    EXPECT_EQ(ringed, COLOUR_BLUE);
    EXPECT_EQ(moved, COLOUR_WHITE) << "the ring before is rubbed out";
}

TEST_F(CommandKeys, SaveAndLoadByDigitsArrowsAndEscape)
{
    keys({WINDOW_KEY_SAVE, digit(3)});  // "Поле  3": save2.dat
    at_reading(AWAY, 0, [] { EXPECT_EQ(headless_open_said(), ""); });
    keys({WINDOW_KEY_SAVE, digit(0)});  // "Поле 10": save9.dat
    keys({WINDOW_KEY_SAVE, WINDOW_KEY_ESCAPE});
    key(WINDOW_KEY_CLEAR, "C");
    std::vector<int> counts;
    at_reading(AWAY, 0, [&] { counts.push_back(live()); });
    key(WINDOW_KEY_LOAD, "Ctrl+O");
    at_reading(AWAY, 0, [] { EXPECT_EQ(headless_open_said(), words().say.open_load); });
    keys({WINDOW_KEY_UP, WINDOW_KEY_ENTER});  // the ring on "Отменить"
    at_reading(AWAY, 0, [&] { counts.push_back(live()); });
    keys({WINDOW_KEY_LOAD, WINDOW_KEY_DOWN, WINDOW_KEY_DOWN, WINDOW_KEY_DOWN, WINDOW_KEY_ENTER});  // "Поле  3"
    at_reading(AWAY, 0, [&] {
        counts.push_back(live());
        EXPECT_TRUE(view_shows_field());
    });
    session();
    EXPECT_EQ(slot_bytes(2).size(), std::size_t(FIELD_CELLS));
    EXPECT_EQ(slot_bytes(9), slot_bytes(2));
    for (int s : {0, 1, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(std::filesystem::exists("save" + std::to_string(s) + ".dat")) << s;
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(step_count, 0u);
}

TEST_F(CommandKeys, TurboTwoRacesAndTheRace)
{
    std::vector<int> marks;
    key(WINDOW_KEY_TURBO, "T");
    key(digit(2), "2");
    at_reading(AWAY, 0, [&] {
        marks = {turbo, two_races, screen_pixels[SELECTOR_TOP + 10][SELECTOR_LEFT + 10]};
    });
    key(WINDOW_KEY_RACE, "X");
    click(cell_px(50), cell_px(50), "paints green");
    key(WINDOW_KEY_RACE, "X again");
    click(cell_px(60), cell_px(60), "paints red");
    session();
    EXPECT_EQ(marks, (std::vector<int>{0, 1, COLOUR_RED}));
    EXPECT_EQ(field[cell_index(50, 50)], GREEN);
    EXPECT_EQ(field[cell_index(60, 60)], RED);
}

TEST_F(CommandKeys, HelpTurnsOnAKeyAndEscapeClosesIt)
{
    std::vector<std::string> said;
    key(WINDOW_KEY_HELP, "H");
    at_reading(AWAY, 0, [&] { said.push_back(headless_open_said()); });
    key(WINDOW_KEY_ENTER, "turns the page");
    at_reading(AWAY, 0, [&] { said.push_back(headless_open_said()); });
    key(WINDOW_KEY_ESCAPE, "closes the help");
    at_reading(AWAY, 0, [&] {
        said.push_back(headless_open_said());
        EXPECT_TRUE(view_shows_field());
    });
    // Escape on the first page closes both.
    keys({WINDOW_KEY_HELP, WINDOW_KEY_ESCAPE});
    at_reading(AWAY, 0, [] { EXPECT_TRUE(view_shows_field()); });
    session();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_NE(said[0].find('1'), std::string::npos) << said[0];
    EXPECT_NE(said[1].find('2'), std::string::npos) << said[1];
    EXPECT_EQ(said[2], "");
    EXPECT_EQ(live(), 5);
}

TEST_F(CommandKeys, ExitEndsTheSessionAsTheButtonDoes)
{
    key(WINDOW_KEY_EXIT, "Ctrl+Q");
    // No click on "Выход": the session ends by the key alone.
    run_session();
    EXPECT_FALSE(headless_script_left());
}
}  // namespace
