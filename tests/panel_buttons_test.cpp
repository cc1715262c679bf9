// A press on each of the panel's nine buttons runs that button's command, as
// a user sees it on the headless screen: the whole program, a scripted mouse.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "app/modes.h"
#include "config/pace.h"
#include "life/field.h"
#include "tests/dialog_session.h"
#include "tests/named_case.h"
#include "tests/scripted_mouse.h"
#include "time/timeline.h"
#include "view/geometry.h"

namespace {
using session::dialog_box_with_raised_buttons;
using session::run_session;
using session::view_shows_field;
using Check = std::function<::testing::AssertionResult()>;

// The two marked cells differ in place and colour, so a check can tell the painted field from the
// slot's. Each is alone in its field and therefore dies in the first generation of a run.
const int PAINTED = cell_index(5, 5);  // live when the program starts
const int IN_SLOT = cell_index(7, 7);  // the only live cell of slot 0's file
// Counted from 0: the last of the five raised buttons that the zoom dialog is checked for.
constexpr int ZOOM_CANCEL = 4;

// One button and the stages of its test, in the order they happen: the press, during, then, Exit,
// after. during and then may be left empty and are tested before use; after is called for each
// case and must be given.
struct PanelCase : NamedCase {
    Point button;
    Check during;                // at the reading after the press, if given
    std::function<void()> then;  // the rest of the command's script, before Exit
    Check after;                 // once the program has ended
};

::testing::AssertionResult holds(bool ok, const char* what)
{
    // Wraps a condition so that the text is shown only when it fails.
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<std::uint8_t> read_bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The release is queued as well, so that two right clicks in a row are two separate presses.
void right_click(const char* note)
{
    headless_add(hold(300, 200, BUTTON_RIGHT, 3, note));
    headless_add(hold(300, 200, 0, 3, note));
}

class PanelPress : public session::InTempDir, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelPress, RunsItsCommand)
{
    const PanelCase& c = GetParam();
    Field slot{};
    slot[IN_SLOT] = GREEN;
    // A slot file is the field's bytes as they lie in memory, and Field is an array, so sizeof
    // covers all its cells. The unnamed stream is closed at the end of this statement, before the
    // session can read the file.
    std::ofstream("save0.dat", std::ios::binary).write(reinterpret_cast<const char*>(slot), sizeof slot);

    click(c.button, c.name);
    // Stays without a value when the check never ran, which is told apart below from a check that
    // ran and failed.
    std::optional<::testing::AssertionResult> seen;
    if (c.during)
        at_reading(c.button, 0, [&] { seen = c.during(); });
    if (c.then)
        c.then();
    // The panel's buttons share one x, so y alone tells them apart. The Exit case has already
    // queued its own press.
    if (c.button.y != EXIT_BUTTON.y)
        click(EXIT_BUTTON, "Выход");
    // The opening state: one red cell, no generations yet and no waiting between them, so that the
    // Run case gets its three at once.
    run_session([] {
        pace = PACE_MAX;
        step_count = 0;
        field[PAINTED] = RED;
    });
    if (c.during) {
        // Must come before the value is read: an empty optional may not be dereferenced.
        ASSERT_TRUE(seen.has_value()) << "the program ended before the reading after the press";
        EXPECT_TRUE(*seen) << "during the command";
    }
    EXPECT_TRUE(c.after());
}

INSTANTIATE_TEST_SUITE_P(
    EachButton, PanelPress,
    ::testing::Values(
        PanelCase{{"Run"},
                  RUN_BUTTON,
                  {},
                  [] {
                      // Three generations are plenty: the painted cell has no neighbours and is
                      // gone after the first.
                      headless_add(hold_until(560, 300, 0, [] { return step_count >= 3; }, "run"));
                      click(RUN_BUTTON, "stop");
                  },
                  [] { return holds(step_count >= 3 && field[PAINTED] == EMPTY, "no run: a lone cell lives on"); }},
        PanelCase{{"Zoom"},
                  ZOOM_BUTTON,
                  [] { return dialog_box_with_raised_buttons(5); },
                  [] { click(dialog_button(ZOOM_CANCEL), "Отменить"); },
                  [] { return holds(zoom == 1 && view_shows_field(), "the view is not back at 1:1"); }},
        PanelCase{{"Save"},
                  SAVE_BUTTON,
                  [] { return dialog_box_with_raised_buttons(11); },
                  [] { click(dialog_button(0), "slot 0"); },
                  [] {
                      // The file already holds a green cell from the set-up, so an empty IN_SLOT
                      // proves that it was rewritten. The size is tested first, which keeps the
                      // indexing in range.
                      const auto saved = read_bytes("save0.dat");
                      return holds(saved.size() == FIELD_CELLS && saved[PAINTED] == RED && saved[IN_SLOT] == EMPTY,
                                   "slot 0 does not hold the field");
                  }},
        PanelCase{{"Load"},
                  LOAD_BUTTON,
                  [] { return dialog_box_with_raised_buttons(11); },
                  [] { click(dialog_button(0), "slot 0"); },
                  [] {
                      // The painted cell must be gone as well: loading replaces the field and does
                      // not add to it.
                      return holds(field[IN_SLOT] == GREEN && field[PAINTED] == EMPTY && view_shows_field(),
                                   "the field is not slot 0's");
                  }},
        PanelCase{{"Clear"},
                  CLEAR_BUTTON,
                  {},
                  {},
                  [] { return holds(field[PAINTED] == EMPTY && view_shows_field(), "the cell is still live"); }},
        PanelCase{{"Help"},
                  HELP_BUTTON,
                  [] { return holds(!view_shows_field() && !dialog_box_with_raised_buttons(1), "no help page"); },
                  [] {
                      right_click("page 1 ends");
                      right_click("page 2 ends");
                  },
                  [] { return holds(field[PAINTED] == RED && view_shows_field(), "the view is not back"); }},
        PanelCase{{"Exit"},
                  EXIT_BUTTON,
                  {},
                  [] { click(cell_px(20), cell_px(20), "after Exit"); },
                  [] {
                      // The click queued after Exit must remain unread, and the cell it points at
                      // must remain empty.
                      return holds(headless_script_left() && field[cell_index(20, 20)] == EMPTY,
                                   "the loop read on after Exit");
                  }},
        PanelCase{{"TwoRaces"},
                  TWO_RACES_BUTTON,
                  {},
                  {},
                  [] { return holds(two_races == 1 && turbo == 1, "not two races alone"); }},
        PanelCase{{"Turbo"},
                  TURBO_BUTTON,
                  {},
                  {},
                  [] { return holds(turbo == 0 && two_races == 0, "not Turbo alone"); }}),
    case_name);
}  // namespace
