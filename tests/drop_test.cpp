// Files dropped onto the window, through the platform's drop event: a
// pattern or a slot file replaces the field while the program waits for
// input; a file that cannot be read, or one dropped during a run or a
// dialog, leaves the field and says why on standard error and in the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run_mode.h"
#include "config/pace.h"
#include "dialog_session.h"
#include "tests/field_cells.h"

using namespace session;

namespace {

// Plays whole program sessions in which script steps drop files on the window, and compares the
// field, title, view and standard error with what each file should cause. A test writes its files
// into the temporary folder, queues drops, clicks and looks, and then calls run_session, which
// plays them. Each look stores a snapshot under a name while the session is running, because later
// steps change the field and title. The expectations come after the session has ended, with
// standard error captured around it where messages matter.
void write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// A step that drops the file onto the window as it begins.
void drop(const char* path, const char* note = "drop")
{
    // The pointer rests with no button down, so the drop is the only thing this step asks of the
    // program.
    ScriptStep s = hold(560, 300, 0, 2, note);
    s.dropped_file = path;
    headless_add(s);
}

std::vector<std::uint8_t> field_now() { return std::vector<std::uint8_t>(field, field + FIELD_CELLS); }

std::vector<std::uint8_t> cells_field(const std::vector<Cell>& cells)
{
    // One buffer serves every call, so the result is copied out, and fill has to leave nothing of
    // the cells from the call before.
    static Field f;
    fill(f, cells);
    return std::vector<std::uint8_t>(f, f + FIELD_CELLS);
}

// The glider of the files below, centred: its 3 x 3 box from (48, 48).
std::vector<Cell> centred_glider(std::uint8_t race)
{
    // The rows bo, 2bo and 3o give (1, 0), (2, 1) and (0..2, 2). The corner is (100 - 3) / 2 = 48,
    // rounded down, and is added to both coordinates.
    return {{49, 48, race}, {50, 49, race}, {48, 50, race}, {49, 50, race}, {50, 50, race}};
}

// Keeps the snapshots of a session, so that they can be checked after the program has shut down.
class DroppedFile : public InTempDir {
protected:
    void SetUp() override
    {
        // The base comes first: it enters the temporary folder, where the relative file names of
        // the tests are resolved, and resets the headless platform.
        InTempDir::SetUp();
        pace = PACE_MAX;
    }
    std::map<std::string, std::string> title;  // by the name of the moment
    std::map<std::string, std::vector<std::uint8_t>> seen;
    std::map<std::string, bool> view_ok;

    void look(const std::string& name)
    {
        // The body runs when the script reaches this point, long after look has returned, so name
        // is captured by value.
        at_reading({560, 300}, 0, [this, name] {
            title[name] = headless_title();
            seen[name] = field_now();
            view_ok[name] = view_shows_field();
        });
    }
};

TEST_F(DroppedFile, APatternOrASlotReplacesTheFieldLikeLoad)
{
    write_file("glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
    write_file("glider.cells", "!Name: Glider\n.O\n..O\nOOO\n");
    std::string slot(FIELD_CELLS, '\0');
    slot[cell_index(7, 8)] = RED;
    slot[cell_index(9, 9)] = GREEN;
    write_file("save3.dat", slot);

    drop("glider.rle");
    look("rle");
    click(SELECTOR, "green");
    const std::string cells_path = (dir_ / "glider.cells").string();  // a whole path, too
    drop(cells_path.c_str());
    look("cells");
    drop("save3.dat");
    look("slot");
    click(EXIT_BUTTON);
    run_session([] {
        fill(field, {{3, 3, RED}, {60, 60, GREEN}});
        zoom = 5;
        view_x = 45;
        view_y = 45;
        step_count = 7;
    });

    EXPECT_EQ(seen["rle"], cells_field(centred_glider(RED)));
    EXPECT_EQ(seen["cells"], cells_field(centred_glider(GREEN)));
    EXPECT_EQ(seen["slot"], std::vector<std::uint8_t>(slot.begin(), slot.end()));
    for (const char* moment : {"rle", "cells", "slot"})
        EXPECT_TRUE(view_ok[moment]) << moment;
    EXPECT_NE(title["rle"].find("шаг 7 "), std::string::npos) << title["rle"];
    EXPECT_NE(title["rle"].find("«glider.rle» загружен"), std::string::npos) << title["rle"];
    EXPECT_NE(title["cells"].find("«glider.cells» загружен"), std::string::npos) << title["cells"];
    // What the file says of the pattern follows, for a few seconds.
    EXPECT_NE(title["rle"].find("загружен — Glider"), std::string::npos) << title["rle"];
    EXPECT_NE(title["cells"].find("загружен — Name: Glider"), std::string::npos) << title["cells"];
    EXPECT_EQ(zoom, 5);
    EXPECT_EQ(view_x, 45);
    EXPECT_EQ(step_count, 7u);
}

// A file of another rule is loaded as it is, and the title and standard
// error say so; a file with its place goes to that place, not the middle.
TEST_F(DroppedFile, AnotherRuleIsSaidAndAPlaceIsKept)
{
    write_file("highlife.rle", "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n");
    // Pos counts from the middle of the field, so 50 is added on both axes: (-50, 45) becomes (0,
    // 95), and the glider's first cell lands on (1, 95).
    write_file("placed.rle", "#CXRLE Pos=-50,45\nx = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n");
    drop("highlife.rle");
    look("highlife");
    drop("placed.rle");
    look("placed");
    click(EXIT_BUTTON);
    ::testing::internal::CaptureStderr();
    run_session();
    const std::string err = ::testing::internal::GetCapturedStderr();

    const std::string said = "«highlife.rle» загружен, но правило файла — «B36/S23», а не B3/S23";
    EXPECT_EQ(seen["highlife"], cells_field(centred_glider(RED)));
    EXPECT_NE(title["highlife"].find(said), std::string::npos) << title["highlife"];
    EXPECT_NE(err.find("life: «highlife.rle» загружен, но правило файла"), std::string::npos) << err;
    // Other programs' cell (-50, 45) is the field's (0, 95).
    EXPECT_EQ(seen["placed"], cells_field({{1, 95, RED}, {2, 96, RED}, {0, 97, RED}, {1, 97, RED}, {2, 97, RED}}));
    EXPECT_NE(title["placed"].find("«placed.rle» загружен"), std::string::npos) << title["placed"];
    // The suffix T100,100 does not make this another rule, and the complaint about the file before
    // must not linger in the title.
    EXPECT_EQ(title["placed"].find(", но"), std::string::npos) << title["placed"];
}

TEST_F(DroppedFile, AFileThatCannotBeReadLeavesTheFieldAndSaysWhy)
{
    write_file("bad.rle", "x = 3, y = 3\nbo$2bo$3z!\n");
    write_file("big.rle", "x = 150, y = 3\n3o!\n");
    write_file("notes.txt", "Hello, world\n");
    std::filesystem::create_directory("folder");
    struct Case {
        const char* file;
        const char* why;  // in the title
        const char* said;  // on standard error: the whole of it, each thing once
    } cases[] = {
        {"bad.rle", "ошибка в строке 2, столбце 9", "ошибка в строке 2, столбце 9: ожидалась клетка («b», «o», «.», «A» ...), число повторов, «$» или «!», а встретилось: «z»\n"},
        {"big.rle", "образец больше поля 100 × 100", "образец 150 × 3 клеток, а поле вмещает не больше 100 × 100\n"},
        {"notes.txt", "это не файл образца", "не файл образца: ожидался заголовок RLE"},
        {"folder", "это папка", "это папка, а не файл образца\n"},
        {"missing.rle", "нет такого файла или папки", "нет такого файла или папки\n"},
    };
    for (const Case& c : cases) {
        drop(c.file);
        look(c.file);
    }
    click(EXIT_BUTTON);
    ::testing::internal::CaptureStderr();
    run_session([] { fill(field, {{10, 10, RED}, {11, 10, GREEN}}); });
    const std::string err = ::testing::internal::GetCapturedStderr();

    const std::vector<std::uint8_t> before = cells_field({{10, 10, RED}, {11, 10, GREEN}});
    for (const Case& c : cases) {
        EXPECT_EQ(seen[c.file], before) << c.file;
        EXPECT_TRUE(view_ok[c.file]) << c.file;
        const std::string said = std::string("«") + c.file + "» не загружен: ";
        EXPECT_NE(title[c.file].find(said + c.why), std::string::npos) << title[c.file];
        EXPECT_NE(err.find("life: " + said + c.said), std::string::npos) << err;
    }
}

TEST_F(DroppedFile, ADropDuringARunOrADialogIsRefused)
{
    write_file("glider.rle", "bo$2bo$3o!");
    // A blinker has three live cells at every step, so the check below holds wherever the run
    // stops, while a loaded glider would give five.
    const std::vector<Cell> blinker = {{20, 20, RED}, {21, 20, RED}, {22, 20, RED}};
    click(RUN_BUTTON, "start");
    // Waiting for step 3 makes sure that the run is under way at the drop, and waiting for step 6
    // afterwards shows that the refusal did not stop it.
    headless_add(hold_until(560, 300, 0, [] { return step_count >= 3; }, "run"));
    drop("glider.rle", "drop during the run");
    headless_add(hold_until(560, 300, 0, [] { return step_count >= 6; }, "run on"));
    click(RUN_BUTTON, "stop");
    look("after the run");
    click(SAVE_BUTTON, "open Save");
    drop("glider.rle", "drop in the dialog");
    click(dialog_button(10), "cancel");
    look("after the dialog");
    click(EXIT_BUTTON);
    ::testing::internal::CaptureStderr();
    run_session([&] { fill(field, blinker); });
    const std::string err = ::testing::internal::GetCapturedStderr();

    const char refusal[] = "«glider.rle» не загружен: файл принимается, только когда не идёт запуск и не открыт диалог";
    for (const char* moment : {"after the run", "after the dialog"}) {
        EXPECT_EQ(std::count(seen[moment].begin(), seen[moment].end(), RED), 3) << moment << ": the blinker";
        EXPECT_TRUE(view_ok[moment]) << moment;
    }
    EXPECT_NE(title["after the run"].find(refusal), std::string::npos) << title["after the run"];
    std::string line = std::string("life: ") + refusal + "\n";
    // Comparing the whole output demands exactly one message for each of the two drops and nothing
    // else.
    EXPECT_EQ(err, line + line);
}

}  // namespace
