// Editing in a whole session on the scripted platform: a selection dragged
// with Shift, copy, cut and delete of it, a paste that floats with the
// pointer until a click places it, its turns and mirrors, undo of each
// change, and the library page. Fields are checked cell by cell.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/editing.h"
#include "dialog_session.h"
#include "platform/clipboard.h"
#include "platform/keyboard.h"
#include "patterns/pattern.h"
#include "patterns/pattern_edit.h"
#include "patterns/pattern_library.h"
#include "tests/field_cells.h"
#include "time/undo.h"

using namespace session;

namespace {
const std::vector<Cell> GLIDER = {{11, 10, RED}, {12, 11, RED}, {10, 12, RED}, {11, 12, RED}, {12, 12, RED}};

using Cells = std::set<std::tuple<int, int, int>>;

Cells cells_of(const Field f)
{
    Cells out;
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (f[cell_index(x, y)] != EMPTY)
                out.insert({x, y, f[cell_index(x, y)]});
    return out;
}

Cells shifted(const std::vector<Cell>& cells, int dx, int dy)
{
    Cells out;
    for (const Cell& c : cells)
        out.insert({wrap(c.x + dx), wrap(c.y + dy), c.value});
    return out;
}

Point cell_point(int x, int y) { return {cell_px(x), cell_px(y)}; }

// Shift held, the left button pressed on from and dragged to to.
void shift_drag(Point from, Point to)
{
    ScriptStep press = hold(from.x, from.y, BUTTON_LEFT, 2, "shift press");
    press.shift = SHIFT_LEFT;
    headless_add(press);
    ScriptStep drag = hold(to.x, to.y, BUTTON_LEFT, 2, "shift drag");
    drag.shift = SHIFT_LEFT;
    headless_add(drag);
    ScriptStep up = hold(to.x, to.y, 0, 2, "shift release");
    up.shift = SHIFT_LEFT;
    headless_add(up);
}

// Moves the pointer over the view to p, then clicks there.
void move_and_click(Point p)
{
    headless_add(hold(p.x, p.y, 0, 2, "move"));
    click(p, "place");
}

class Editing : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        clipboard_put("");
    }
    void look(Point p = AWAY)
    {
        at_reading(p, 0, [this] {
            seen.push_back(cells_of(field));
            titles.push_back(headless_title());
        });
    }
    void session_with(const std::vector<Cell>& cells)
    {
        click(EXIT_BUTTON);
        run_session([&] { fill(field, cells); });
    }
    std::vector<Cells> seen;
    std::vector<std::string> titles;
};

TEST_F(Editing, ASelectedGliderCopiedAndPastedElsewhereMakesTen)
{
    shift_drag(cell_point(10, 10), cell_point(12, 12));
    key(WINDOW_KEY_COPY, "Ctrl+C");
    look();
    key_at(WINDOW_KEY_PASTE, cell_point(60, 60), "Ctrl+V");
    move_and_click(cell_point(61, 61));  // the 3 x 3 pattern's centre on (61, 61)
    look();
    session_with(GLIDER);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], shifted(GLIDER, 0, 0)) << "a copy leaves the field";
    Cells both = shifted(GLIDER, 0, 0);
    Cells moved = shifted(GLIDER, 50, 50);
    both.insert(moved.begin(), moved.end());
    EXPECT_EQ(seen[1], both);
    EXPECT_EQ(seen[1].size(), 10u);
    EXPECT_NE(titles[0].find("3 × 3"), std::string::npos) << titles[0];

    // The clipboard's text is the export's RLE, with its place: read back
    // as life-slot imports it, it puts the glider where it was.
    std::string text;
    ASSERT_TRUE(clipboard_get(text));
    EXPECT_NE(text.find("#CXRLE Pos="), std::string::npos) << text;
    Pattern p;
    PatternError error;
    ASSERT_TRUE(pattern_parse(text.data(), text.size(), p, error)) << error.message;
    int left = 0, top = 0;
    pattern_origin(p, left, top);
    static Field back;
    pattern_place(p, left, top, RED, back);
    EXPECT_EQ(cells_of(back), shifted(GLIDER, 0, 0));
}

// Turned four times, or mirrored twice the same way, a pattern is itself;
// placed across the seams, it wraps round the torus.
// The selection's frame is drawn over the grid in a colour no cell has,
// and Escape takes it away, the view as the field is.
TEST_F(Editing, TheSelectionIsFramedOverTheViewUntilEscape)
{
    shift_drag(cell_point(10, 10), cell_point(12, 12));
    bool framed = false, clean = false;
    at_reading(AWAY, 0, [&] {
        const int left = VIEW_LEFT + 10 * 4, right = VIEW_LEFT + 13 * 4;
        framed = screen_pixels[VIEW_TOP + 10 * 4][left] == COLOUR_LIGHT_BLUE &&
                 screen_pixels[VIEW_TOP + 13 * 4][right] == COLOUR_LIGHT_BLUE &&
                 screen_pixels[VIEW_TOP + 11 * 4][left] == COLOUR_LIGHT_BLUE &&
                 screen_pixels[VIEW_TOP + 14 * 4][left] == COLOUR_BLACK;
        for (int i = 0; i < 100; ++i)
            if (cell_colour(field[i]) == COLOUR_LIGHT_BLUE)
                framed = false;
    });
    key(WINDOW_KEY_ESCAPE, "Escape");
    at_reading(AWAY, 0, [&] { clean = view_shows_field() && !editing_selection().on; });
    session_with(GLIDER);
    EXPECT_TRUE(framed);
    EXPECT_TRUE(clean);
}

// At 5:1 with the view's origin at (97, 97) the selection is in field
// cells and wraps round the seams as the view does: view cells 1 to 4 are
// field columns and rows 98, 99, 0 and 1.
TEST_F(Editing, ASelectionAtZoomAcrossTheSeamsIsInFieldCells)
{
    const std::vector<Cell> corner = {{98, 98, RED}, {99, 99, RED}, {0, 0, RED}, {1, 1, RED}, {2, 2, RED}};
    auto at_five = [](int c) { return VIEW_LEFT + 20 * c + 10; };
    shift_drag({at_five(1), at_five(1)}, {at_five(4), at_five(4)});
    Selection chosen;
    at_reading(AWAY, 0, [&] { chosen = editing_selection(); });
    key(WINDOW_KEY_DELETE, "Delete");
    look();
    click(EXIT_BUTTON);
    run_session([&] {
        fill(field, corner);
        zoom = 5;
        view_x = 97;
        view_y = 97;
    });
    EXPECT_TRUE(chosen.on);
    EXPECT_EQ(chosen.left, 98);
    EXPECT_EQ(chosen.top, 98);
    EXPECT_EQ(chosen.width, 4);
    EXPECT_EQ(chosen.height, 4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Cells{{2, 2, RED}})) << "the four cells from (98, 98) to (1, 1) deleted";
}

// A dropped file replaces the field: the selection over the old one goes
// with its frame, and Ctrl+C then copies the new field whole.
TEST_F(Editing, ADroppedFileDropsTheSelection)
{
    {
        std::ofstream out(dir_ / "blinker.rle");
        out << "x = 3, y = 1\n3o!\n";
    }
    shift_drag(cell_point(10, 10), cell_point(12, 12));
    ScriptStep dropped = hold(AWAY.x, AWAY.y, 0, 2, "drop");
    dropped.dropped_file = "blinker.rle";
    headless_add(dropped);
    bool dropped_it = false, clean = false;
    at_reading(AWAY, 0, [&] {
        dropped_it = !editing_selection().on;
        clean = view_shows_field();
    });
    key(WINDOW_KEY_COPY, "Ctrl+C");
    session_with(GLIDER);
    EXPECT_TRUE(dropped_it);
    EXPECT_TRUE(clean);
    std::string text;
    ASSERT_TRUE(clipboard_get(text));
    EXPECT_NE(text.find("x = 3, y = 1"), std::string::npos) << text;
}

TEST_F(Editing, TurnsAndMirrorsOfAFloatingPatternAndAPasteAcrossTheSeams)
{
    struct Case {
        const char* name;
        std::vector<WindowKey> keys;
        bool same;
    } cases[] = {
        {"four turns clockwise", std::vector<WindowKey>(4, WINDOW_KEY_ROTATE_CLOCKWISE), true},
        {"four turns anticlockwise", std::vector<WindowKey>(4, WINDOW_KEY_ROTATE_ANTICLOCKWISE), true},
        {"a turn each way", {WINDOW_KEY_ROTATE_CLOCKWISE, WINDOW_KEY_ROTATE_ANTICLOCKWISE}, true},
        {"two mirrors left-right", {WINDOW_KEY_FLIP_LEFT_RIGHT, WINDOW_KEY_FLIP_LEFT_RIGHT}, true},
        {"two mirrors top-bottom", {WINDOW_KEY_FLIP_TOP_BOTTOM, WINDOW_KEY_FLIP_TOP_BOTTOM}, true},
        {"one turn", {WINDOW_KEY_ROTATE_CLOCKWISE}, false},
        {"one mirror", {WINDOW_KEY_FLIP_LEFT_RIGHT}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless_reset();
        seen.clear();
        shift_drag(cell_point(10, 10), cell_point(12, 12));
        key(WINDOW_KEY_CUT, "Ctrl+X");
        key_at(WINDOW_KEY_PASTE, cell_point(40, 40), "Ctrl+V");
        for (WindowKey k : c.keys)
            key_at(k, cell_point(40, 40), "turn");
        move_and_click(cell_point(41, 41));
        look();
        session_with(GLIDER);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0] == shifted(GLIDER, 30, 30), c.same);
        EXPECT_EQ(seen[0].size(), 5u);
    }

    // One turn clockwise: the glider heading down-right heads down-left.
    headless_reset();
    seen.clear();
    shift_drag(cell_point(10, 10), cell_point(12, 12));
    key(WINDOW_KEY_CUT, "Ctrl+X");
    key_at(WINDOW_KEY_PASTE, cell_point(0, 0), "Ctrl+V");
    key_at(WINDOW_KEY_ROTATE_CLOCKWISE, cell_point(0, 0), ">");
    move_and_click(cell_point(0, 0));  // the centre on (0, 0)
    look();
    session_with(GLIDER);
    ASSERT_EQ(seen.size(), 1u);
    // O..      the box from (99, 99) to (1, 1)
    // O.O
    // OO.
    EXPECT_EQ(seen[0], (Cells{{99, 99, RED}, {99, 0, RED}, {1, 0, RED}, {99, 1, RED}, {0, 1, RED}}));
}

TEST_F(Editing, CutDeleteAndPasteAreEachOneChangeForUndo)
{
    shift_drag(cell_point(10, 10), cell_point(12, 12));
    key(WINDOW_KEY_CUT, "Ctrl+X");
    look();
    key(WINDOW_KEY_UNDO, "Ctrl+Z");
    look();
    key_at(WINDOW_KEY_PASTE, cell_point(70, 20), "Ctrl+V");
    move_and_click(cell_point(71, 21));
    look();
    key(WINDOW_KEY_UNDO, "Ctrl+Z");
    look();
    shift_drag(cell_point(9, 9), cell_point(11, 13));
    key(WINDOW_KEY_DELETE, "Delete");
    look();
    key(WINDOW_KEY_UNDO, "Ctrl+Z");
    look();
    session_with(GLIDER);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[0].empty()) << "cut";
    EXPECT_EQ(seen[1], shifted(GLIDER, 0, 0)) << "cut undone";
    Cells pasted = shifted(GLIDER, 0, 0), moved = shifted(GLIDER, 60, 10);
    pasted.insert(moved.begin(), moved.end());
    EXPECT_EQ(seen[2], pasted) << "pasted";
    EXPECT_EQ(seen[3], shifted(GLIDER, 0, 0)) << "paste undone";
    EXPECT_EQ(seen[4], (Cells{{12, 11, RED}, {12, 12, RED}})) << "the columns 9 to 11 deleted";
    EXPECT_EQ(seen[5], shifted(GLIDER, 0, 0)) << "delete undone";
}

TEST_F(Editing, APasteTooLargeOrNotAPatternIsRefusedAndEscapeCancelsOne)
{
    clipboard_put("x = 101, y = 1\n101o!\n");
    key_at(WINDOW_KEY_PASTE, cell_point(50, 50), "Ctrl+V too large");
    look();
    key_at(WINDOW_KEY_PASTE, cell_point(50, 50), "Ctrl+V too large");
    move_and_click(cell_point(50, 50));
    look();
    headless_add(hold_until(AWAY.x, AWAY.y, 0, [] { return clipboard_put("bo$2bo$3o!"); }, "a glider"));
    key_at(WINDOW_KEY_PASTE, cell_point(20, 20), "Ctrl+V");
    key_at(WINDOW_KEY_ESCAPE, cell_point(20, 20), "Escape");
    move_and_click(cell_point(20, 20));
    look();
    session_with({});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(titles[0].find("101"), std::string::npos) << titles[0];
    EXPECT_EQ(seen[1], (Cells{{50, 50, RED}})) << "a click after a refused paste paints one cell";
    EXPECT_EQ(seen[2], (Cells{{50, 50, RED}, {20, 20, RED}})) << "after Escape a click paints, and places nothing";
}

TEST_F(Editing, TheLibraryPageChoosesAPatternThatFloatsAsAPasteDoes)
{
    // The third pattern listed, by Down twice and Enter.
    key(WINDOW_KEY_LIBRARY, "L");
    key(WINDOW_KEY_DOWN, "Down");
    key(WINDOW_KEY_DOWN, "Down");
    key(WINDOW_KEY_ENTER, "Enter");
    move_and_click(cell_point(50, 50));
    look();
    session_with({});
    ASSERT_EQ(seen.size(), 1u);
    const LibraryPattern& third = PATTERN_LIBRARY[2];
    const std::string text = library_rle_file(third);
    Pattern p;
    PatternError error;
    ASSERT_TRUE(pattern_parse(text.data(), text.size(), p, error));
    static Field expected;
    pattern_place(p, 50 - p.width / 2, 50 - p.height / 2, RED, expected);
    EXPECT_EQ(seen[0], cells_of(expected)) << third.name;
}
}  // namespace
