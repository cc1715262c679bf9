// life-slot as a user runs it: its files, its output, its exit status and
// its messages, in a folder of its own for each test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "life/census.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/screen.h"
#include "png_decode.h"
#include "tool_folder.h"
#include "ui/layout.h"
#include "ui/palette.h"

namespace fs = std::filesystem;

namespace {

// Drives life-slot from outside: a test writes input files into dir, gives run() a command line
// and sometimes standard input, then compares the exit status, both output streams and the files
// left behind. slot() and files() read the folder back, and field_bytes() builds the slot image to
// expect. Pictures are decoded and probed pixel by pixel, and the plot test steps the same field
// in this process as its reference. Status 0 means done, 1 an operation that failed, 2 a command
// line that makes no sense. Slot bytes run column by column while show prints rows, so the two
// index a cell in opposite order.
class SlotTool : public ToolFolder {
protected:
    // Gives the raw bytes of a numbered slot, so slot(4) reads save4.dat; the commands resolve a
    // bare slot number to the same name.
    std::string slot(int n) { return read_text(dir / ("save" + std::to_string(n) + ".dat")); }

    // The folder's files other than the test's own, by name.
    std::vector<std::string> files()
    {
        std::vector<std::string> names;
        // Folders are listed as well as plain files, and names that start with a dot are left out,
        // so a check on this list speaks of the other names only.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string()[0] != '.')
                names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order; sorting lets the result be compared with a
        // literal list, which must itself be in sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Builds a whole slot image, empty but for the given cells, which all get the same value.
// Coordinates are not wrapped or checked: both must lie in 0 .. 99, since a y of 100 would land in
// the next column. A cell given twice does no harm.
std::string field_bytes(const std::vector<std::pair<int, int>>& cells, char value = RED)
{
    std::string f(FIELD_CELLS, '\0');
    // Column first: cell (49, 48) is byte 49 * 100 + 48 = 4948.
    for (auto [x, y] : cells)
        f[x * FIELD_SIDE + y] = value;
    return f;
}

// Whether two slots hold the same bytes; if not, the first cell that differs.
::testing::AssertionResult same_cells(const std::string& got, const std::string& want)
{
    // Sizes are compared first because the loop below indexes both strings up to the length of
    // got.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " bytes, not " << want.size();
    // The index is turned back into a cell by division, so byte 4948 is reported as 49,48. The
    // casts to unsigned char make a high byte read as 255 and not as -1 where char is signed.
    for (std::size_t k = 0; k < got.size(); ++k)
        if (got[k] != want[k])
            return ::testing::AssertionFailure() << "cell " << k / FIELD_SIDE << "," << k % FIELD_SIDE << " holds "
                                                 << int(static_cast<unsigned char>(got[k])) << ", not "
                                                 << int(static_cast<unsigned char>(want[k]));
    return ::testing::AssertionSuccess();
}

// Its cells in the 3 x 3 box are (1, 0), (2, 1) and (0, 2) to (2, 2); the expected fields below
// are these shifted to wherever the box lands.
const char GLIDER_RLE[] = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

TEST_F(SlotTool, ImportCentresAPatternAndShowDrawsIt)
{
    write_text(dir / "glider.rle", GLIDER_RLE);
    ToolResult r = run("import glider.rle 4");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Centring puts the box's corner at (100 - 3) / 2 = 48 on both axes, so the box cell (1, 0)
    // becomes (49, 48).
    EXPECT_EQ(slot(4), field_bytes({{49, 48}, {50, 49}, {48, 50}, {49, 50}, {50, 50}}));

    ToolResult s = run("show 4");
    ASSERT_EQ(s.status, 0) << s.err;
    std::vector<std::string> lines = lines_of(s.out);
    // A hundred rows and the line of totals. This is an ASSERT because the lines after it index
    // into the list.
    ASSERT_EQ(lines.size(), 101u);
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(lines[y].size(), 100u) << y;
    // The five characters are columns 47 to 51, so the R in the middle is column 49: the line
    // number is y and the position in the line is x.
    EXPECT_EQ(lines[48].substr(47, 5), "..R..");
    EXPECT_EQ(lines[49].substr(47, 5), "...R.");
    EXPECT_EQ(lines[50].substr(47, 5), ".RRR.");
    EXPECT_EQ(lines[100], "red 5, green 0");
}

TEST_F(SlotTool, ImportPlacesAcrossBothSeamsInTheChosenRace)
{
    // --at places the top-left corner of the pattern's box, not its origin. The cells reach from
    // (-1, -1), so that corner goes to (98, 99): cell (0, -1) lands on (99, 99), and (1, 0) on
    // (100, 100), which wraps to (0, 0). The slot is given here by file name, the pattern on
    // standard input.
    ToolResult r = run("import - save7.dat --at 98,99 --race green", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slot(7), field_bytes({{99, 99}, {0, 0}, {98, 1}, {99, 1}, {0, 1}}, GREEN));
}

TEST_F(SlotTool, ExportThenImportGivesBackEveryByte)
{
    std::string original(FIELD_CELLS, '\0');
    // Cell (x, y) gets (21x + 13y) mod 256, so (1, 0) holds 21 and (0, 1) holds 13: a round trip
    // that swapped the axes would show. All 256 byte values occur in the field.
    for (int k = 0; k < FIELD_CELLS; ++k)
        original[k] = static_cast<char>((k * 13 + k / 100) % 256);
    write_text(dir / "save1.dat", original);
    ToolResult e = run("export 1 all.rle --two-races --no-turbo");
    ASSERT_EQ(e.status, 0) << e.err;
    std::vector<std::string> lines = lines_of(read_text(dir / "all.rle"));
    // The live cells reach every edge, so the box is the whole field and its corner (0, 0) is
    // written as (0 - 50, 0 - 50).
    EXPECT_EQ(lines[0], "#CXRLE Pos=-50,-50");
    EXPECT_EQ(lines[1], "x = 100, y = 100, rule = RedGreen-TwoRaces:T100,100");
    ToolResult i = run("import all.rle 2");
    ASSERT_EQ(i.status, 0) << i.err;
    // The bytes beyond 2 draw a warning and are still kept, as the comparison after this shows.
    EXPECT_NE(i.err.find("hold bytes beyond 2"), std::string::npos) << i.err;
    EXPECT_EQ(slot(2), original);
    EXPECT_EQ(files(), (std::vector<std::string>{"all.rle", "save1.dat", "save2.dat"}));
}

TEST_F(SlotTool, ExportWritesTheLiveBoxWithItsPlace)
{
    // The smallest box, with its place in the bounded grid (cell (x, y) is
    // its (x - 50, y - 50)); a box never wraps past column or row 99, where
    // that grid ends: two cells across both seams get the whole 100 x 100.
    write_text(dir / "save0.dat", field_bytes({{10, 20}, {11, 21}}));
    ToolResult small = run("export 0");
    ASSERT_EQ(small.status, 0) << small.err;
    // The corner (10, 20) gives the place (10 - 50, 20 - 50) = (-40, -30).
    EXPECT_EQ(small.out, "#CXRLE Pos=-40,-30\nx = 2, y = 2, rule = B3/S23:T100,100\no$bo!\n");
    write_text(dir / "save0.dat", field_bytes({{0, 0}, {99, 99}}));
    ToolResult r = run("export 0");
    ASSERT_EQ(r.status, 0) << r.err;
    // One cell, 99 row ends, then 99 empty cells before the last cell: the two corners that touch
    // across the seams are written at opposite ends of the box.
    EXPECT_EQ(r.out, "#CXRLE Pos=-50,-50\nx = 100, y = 100, rule = B3/S23:T100,100\no99$99bo!\n");
    ToolResult w = run("export 0 --whole");
    EXPECT_EQ(w.out, "x = 100, y = 100, rule = B3/S23:T100,100\no99$99bo!\n");
    // Plaintext: the same box, the pattern's shape in the plane.
    write_text(dir / "save0.dat", field_bytes({{99, 5}, {0, 6}}));
    // Columns 99 and 0 make the box a full 100 wide, but it is only rows 5 and 6 high, hence two
    // lines of 100 characters below.
    ASSERT_EQ(run("export 0 field.cells").status, 0);
    EXPECT_EQ(read_text(dir / "field.cells"),
              "!Name: save0\n" + std::string(99, '.') + "O\nO" + std::string(99, '.') + "\n");
    write_text(dir / "save0.dat", field_bytes({{0, 0}, {99, 99}}));
    ASSERT_EQ(run("export 0 whole.cells --whole").status, 0);
    std::vector<std::string> rows = lines_of(read_text(dir / "whole.cells"));
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], std::string("O").append(99, '.'));
    EXPECT_EQ(rows[99], std::string(99, '.') + "O");
    EXPECT_EQ(run("export 0 --whole").out.find("#CXRLE"), std::string::npos) << "--whole: no place line";

    // A field with a second race has no plaintext form: refused, nothing written.
    write_text(dir / "save0.dat", field_bytes({{5, 5}}, GREEN));
    ToolResult g = run("export 0 field.cells");
    EXPECT_EQ(g.status, 1);
    EXPECT_NE(g.err.find("plaintext holds one race only, and this field has 1 green cells"), std::string::npos)
        << g.err;
    // The file from the earlier export is still there, so its first bytes show that the refused
    // command did not empty or replace it.
    EXPECT_EQ(read_text(dir / "field.cells").substr(0, 7), "!Name: ");
}

// Export and import again: with the place (RLE) the same cells on the same
// places; without it (plaintext) the same cells, centred.
TEST_F(SlotTool, RoundTripsKeepTheCellsAndThePlaceWhereTheFileHasIt)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        char race;
    } cases[] = {
        {"glider", {{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}, RED},
        {"across both seams", {{98, 99}, {99, 0}, {0, 0}, {1, 98}, {0, 1}}, RED},
        {"green at the far corner", {{97, 97}, {98, 97}, {97, 98}}, GREEN},
        {"one cell", {{0, 50}}, RED},
    };
    for (const Case& c : cases) {
        // One image serves as both the input and the expected result, so any shift, loss or change
        // of race fails the comparison.
        const std::string field = field_bytes(c.cells, c.race);
        write_text(dir / "save0.dat", field);
        // The two forms keep the place by different means. The plain export carries it in the
        // #CXRLE line; the whole one has no such line, but a 100 x 100 box centres at (100 - 100)
        // / 2 = 0 and so lands where it was.
        for (const char* how : {"", " --whole"}) {
            ASSERT_EQ(run(std::string("export 0 out.rle") + how).status, 0) << c.name;
            ToolResult i = run("import out.rle 1");
            ASSERT_EQ(i.status, 0) << c.name << i.err;
            EXPECT_EQ(i.err, "") << c.name;
            EXPECT_TRUE(same_cells(slot(1), field)) << c.name << how;
        }
        // Plaintext holds one race only, and an export of green cells to it is refused, so the
        // rest is for red fields.
        if (c.race != RED)
            continue;
        ASSERT_EQ(run("export 0 out.cells --whole").status, 0) << c.name;
        ASSERT_EQ(run("import out.cells 1").status, 0) << c.name;
        EXPECT_TRUE(same_cells(slot(1), field)) << c.name << " plaintext, whole";
        // The box alone, centred as any plaintext: the cells keep their shape.
        ASSERT_EQ(run("export 0 out.cells").status, 0) << c.name;
        ASSERT_EQ(run("import out.cells 1").status, 0) << c.name;
        ASSERT_EQ(run("export 1 again.cells").status, 0) << c.name;
        // The comparison starts at the first line end because the name line differs: the first
        // file was exported from save0 and the second from save1.
        EXPECT_EQ(read_text(dir / "again.cells").substr(read_text(dir / "again.cells").find('\n')),
                  read_text(dir / "out.cells").substr(read_text(dir / "out.cells").find('\n')))
            << c.name;
    }
}

// Files that ask for what the program does not do: imported all the same
// (status 0, the cells as the file has them), with one line saying so.
TEST_F(SlotTool, ImportSaysWhatTheFileAsksForThatIsNotDone)
{
    const std::string glider = field_bytes({{49, 48}, {50, 49}, {48, 50}, {49, 50}, {50, 50}});
    // A raw field, not a text pattern: the 3 and the 255 are the two cells the warning counts,
    // while the red cell beside the 255 is not counted.
    std::string high_bytes(FIELD_CELLS, '\0');
    high_bytes[cell_index(3, 4)] = 3;
    high_bytes[cell_index(60, 70)] = static_cast<char>(255);
    high_bytes[cell_index(61, 70)] = RED;
    // What "ApAyO!" must give. In RLE with many states A is 1, and a leading letter from p on adds
    // 24 for each step: pA is 24 + 1 = 25 and yO is 240 + 15 = 255. A 3 x 1 box centres at ((100 -
    // 3) / 2, (100 - 1) / 2) = (48, 49).
    std::string rle_bytes = field_bytes({});
    rle_bytes[cell_index(48, 49)] = RED;
    rle_bytes[cell_index(49, 49)] = 25;
    rle_bytes[cell_index(50, 49)] = static_cast<char>(255);
    write_text(dir / "bytes.dat", high_bytes);
    // The states A, B and C keep their numbers 1, 2 and 3 as cell values; only the warning tells
    // that two of them were dying cells.
    std::string generations = field_bytes({});
    generations[cell_index(48, 49)] = RED;
    generations[cell_index(49, 49)] = GREEN;
    generations[cell_index(50, 49)] = 3;
    struct Case {
        const char* file;
        std::string text;  // "" for bytes.dat, written above
        // The text after the file's name, without the "life-slot: " in front. Where a file has two
        // things to report, both stand in this one string, joined by "; ".
        const char* warning;  // "" for none
        // The whole field expected, place included. Centring goes by the header's box: both.rle
        // has one cell but says x = 3, so the cell lands on column 48, where a box one cell wide
        // would start at 49. When cells pass the header's box, as in wide.rle, the size they reach
        // is used.
        std::string cells;
    } cases[] = {
        {"life.rle", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", "", glider},
        {"life-spelt.rle", "x = 3, y = 3, rule = 23/3\nbo$2bo$3o!\n", "", glider},
        {"torus.rle", "x = 3, y = 3, rule = b3s23:T100,100\nbo$2bo$3o!\n", "", glider},
        {"highlife.rle", "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n", "the file's rule is \"B36/S23\", not B3/S23", glider},
        {"life105.lif", "#Life 1.05\n#R B234\n#P -1 -1\n.*.\n..*\n***\n", "the file's rule is \"B234\", not B3/S23", glider},
        {"life105n.lif", "#Life 1.05\n#N\n#P -1 -1\n.*.\n..*\n***\n", "", glider},
        {"small-torus.rle", "x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!\n",
         "the file's grid is a 72 × 48 torus, not 100 × 100", glider},
        // A grid is named for what it is.
        {"plane.rle", "x = 3, y = 3, rule = B3/S23:P50,50\nbo$2bo$3o!\n",
         "the file's grid is a bounded plane of 50 × 50 cells that does not wrap (\"P50,50\"), not the 100 × 100 "
         "torus", glider},
        {"tube.rle", "x = 3, y = 3, rule = B3/S23:T0,68\nbo$2bo$3o!\n",
         "the file's grid is an endless tube 68 rows round, open to the left and right (\"T0,68\"), not the 100 × 100 "
         "torus", glider},
        {"klein.rle", "x = 3, y = 3, rule = B3/S23:K40*,30\nbo$2bo$3o!\n",
         "the file's grid is a 40 × 30 Klein bottle (\"K40*,30\"), not the 100 × 100 torus", glider},
        {"hex.rle", "x = 3, y = 3, rule = B3/S23:H5\nbo$2bo$3o!\n",
         "the file's grid is \"H5\", not the 100 × 100 torus", glider},
        // Read as Golly reads them, with one line each.
        {"no-end.rle", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o\n",
         "the pattern has no closing '!': it ends where the file ends", glider},
        {"wide.rle", "x = 2, y = 2\nbo$2bo$3o!\n",
         "cells lie past the header's x = 2, y = 2: the pattern is 3 × 3, as its cells reach", glider},
        {"generations.rle", "x = 3, y = 1, rule = 345/2/4\nABC!\n",
         "the file's rule is \"345/2/4\", none of the program's four (RedGreen-...); 2 cells are dying cells of the "
         "Generations rule (states 2 .. 3), turned into the values they hold: state 2 is green, higher states "
         "neither race", generations},
        {"history.rle", "x = 3, y = 3, rule = LifeHistory\n.A$2.A$3A!\n",
         "the file's rule is \"LifeHistory\", none of the program's four (RedGreen-...)", glider},
        {"both.rle", "x = 3, y = 1, rule = B36/S23:T72,48\nA!\n",
         "the file's rule is \"B36/S23\", none of the program's four (RedGreen-...); the file's grid is a "
         "72 × 48 torus, not 100 × 100",
         field_bytes({{48, 49}})},
        {"bytes.rle", "x = 3, y = 1, rule = RedGreen-TwoRaces:T100,100\nApAyO!\n",
         "2 cells hold bytes beyond 2: they are neither red nor green", rle_bytes},
        {"bytes.dat", "", "2 cells hold bytes beyond 2: they are neither red nor green", high_bytes},
    };
    for (const Case& c : cases) {
        if (!c.text.empty())
            write_text(dir / c.file, c.text);
        // All cases import into the same slot, so each one must replace the whole field the case
        // before it left there.
        ToolResult r = run(std::string("import ") + c.file + " 5");
        EXPECT_EQ(r.status, 0) << c.file << r.err;
        // The complete error output is compared, so a second line or an unexpected warning fails
        // the case as well.
        EXPECT_EQ(r.err, *c.warning ? std::string("life-slot: ") + c.file + ": " + c.warning + "\n" : "")
            << c.file;
        EXPECT_TRUE(same_cells(slot(5), c.cells)) << c.file;
    }
}

TEST_F(SlotTool, RunReportsPopulationsAndWritesTheResult)
{
    // A blinker: period 2, three cells throughout.
    write_text(dir / "save0.dat", field_bytes({{10, 10}, {11, 10}, {12, 10}}));
    ToolResult r = run("run 0 -n 5 --every 2 -o 1");
    ASSERT_EQ(r.status, 0) << r.err;
    // Generation 5 is not a multiple of 2 and is reported all the same: the last generation gets
    // its line whatever the interval.
    EXPECT_EQ(r.out, "generation 2: red 3, green 0\ngeneration 4: red 3, green 0\ngeneration 5: red 3, green 0\n");
    // After an odd number of generations the blinker stands upright, so this also tells five steps
    // from four or six, which the constant population cannot.
    EXPECT_EQ(slot(1), field_bytes({{11, 9}, {11, 10}, {11, 11}}));

    // Without --every only the last generation is printed, so the timing line is the second of
    // two.
    ToolResult t = run("run 1 -n 1000 --time");
    ASSERT_EQ(t.status, 0) << t.err;
    std::vector<std::string> lines = lines_of(t.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "generation 1000: red 3, green 0");
    EXPECT_NE(lines[1].find(" ns per generation"), std::string::npos);
}

TEST_F(SlotTool, RunUsesTheSwitchesOfTheProgram)
{
    // Three green cells in a column: the full one-race scan gives two red
    // cells and a green one; Turbo, counting red neighbours alone, nothing.
    write_text(dir / "save0.dat", field_bytes({{50, 49}, {50, 50}, {50, 51}}, GREEN));
    // With no switch given the run uses Turbo, so the default gives the empty field.
    EXPECT_EQ(run("run 0 -n 1").out, "generation 1: red 0, green 0\n");
    EXPECT_EQ(run("run 0 -n 1 --no-turbo").out, "generation 1: red 2, green 1\n");
    // With two races the column turns into a row as a blinker does, and the cells born are green
    // like their parents.
    EXPECT_EQ(run("run 0 -n 1 --two-races").out, "generation 1: red 0, green 3\n");
}

// A byte that is neither empty, red nor green is drawn as '?' and counted as "other"; the totals
// line leaves that part out when there are none, as the earlier tests show.
TEST_F(SlotTool, ShowMarksOtherBytes)
{
    std::string f(FIELD_CELLS, '\0');
    // Byte 1 is cell (0, 1) and byte 100 is cell (1, 0), so the G must appear in the second line
    // and the '?' in the first.
    f[1] = 2;
    f[100] = 7;
    write_text(dir / "save9.dat", f);
    std::vector<std::string> lines = lines_of(run("show 9").out);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0].substr(0, 3), ".?.");
    EXPECT_EQ(lines[1].substr(0, 3), "G..");
    EXPECT_EQ(lines[100], "red 0, green 1, other 1");
}

// Each failure must come before the slot is touched, so the slot starts with known cells and is
// compared after every attempt.
TEST_F(SlotTool, BadPatternsLeaveTheSlotAsItWas)
{
    const std::string before = field_bytes({{1, 2}, {3, 4}});
    write_text(dir / "save5.dat", before);
    // The message gives line and column counted from 1: in "bo$2bo$3z!" the z is the ninth
    // character of the file's second line.
    write_text(dir / "bad.rle", "x = 3, y = 3\nbo$2bo$3z!\n");
    write_text(dir / "big.rle", std::string(2 << 20, '#'));
    fs::create_directory(dir / "folder.rle");
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"bad.rle", "life-slot: bad.rle:2:9: expected a cell ('b', 'o', '.', 'A' ...), a run count, '$' or '!', found 'z'\n"},
        {"big.rle", "life-slot: big.rle: the file is too large to be a 100 x 100 pattern (2097152 bytes)\n"},
        {"folder.rle", "life-slot: folder.rle: is a directory, not a pattern file\n"},
        {"missing.rle", "life-slot: missing.rle: cannot open it: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        ToolResult r = run(std::string("import ") + c.file + " 5");
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(slot(5), before) << c.file;
    }
    // missing.rle must not appear: a failed import creates neither its pattern file nor anything
    // else listed here.
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.rle", "big.rle", "folder.rle", "save5.dat"}));
    // Standard input is read no further than the limit: its size is not known.
    ToolResult in = run("import - 5", std::string(3 << 20, '#'));
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.err, "life-slot: standard input: the input is too large to be a 100 x 100 pattern "
                      "(more than 1048576 bytes)\n");
    EXPECT_EQ(slot(5), before);
}

// Failures of the system are status 1 with the system's own reason in the message: here a folder
// that does not exist, then a slot that was never written.
TEST_F(SlotTool, ASlotThatCannotBeWrittenIsReported)
{
    write_text(dir / "glider.rle", GLIDER_RLE);
    ToolResult r = run("import glider.rle no/such/folder/slot.dat");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "life-slot: cannot write the slot file no/such/folder/slot.dat: No such file or directory "
                     "(it is left as it was)\n");
    ToolResult m = run("show 3");
    EXPECT_EQ(m.status, 1);
    EXPECT_EQ(m.err, "life-slot: cannot read the slot file save3.dat: No such file or directory\n");
}

TEST_F(SlotTool, ShortSlotFilesLoadAsTheProgramLoadsThem)
{
    // The 150 bytes fill column 0 and the first 50 cells of column 1. A short file is a warning
    // and not an error, so the status stays 0.
    write_text(dir / "save0.dat", std::string(150, '\1'));
    ToolResult r = run("show 0");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "life-slot: warning: save0.dat holds 150 bytes, not 10000: the rest of the field is empty\n");
    EXPECT_EQ(lines_of(r.out)[100], "red 150, green 0");
}

TEST_F(SlotTool, PictureIsTheProgramsOwnScreen)
{
    std::string f = field_bytes({{0, 0}, {50, 50}});
    f[cell_index(99, 99)] = GREEN;
    write_text(dir / "save0.dat", f);
    // Expected colours are looked up in the program's own palette, so the checks name a colour's
    // role and do not repeat its RGB value.
    auto colour = [](std::int16_t c) { return screen_palette[c]; };

    ASSERT_EQ(run("picture 0 screen.png").status, 0);
    Decoded d = decode(dir / "screen.png");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.colour_type, 3) << "indexed colour";
    ASSERT_EQ(d.width, SCREEN_WIDTH);
    ASSERT_EQ(d.height, SCREEN_HEIGHT);
    // At 1:1 from (0, 0): cell (x, y) fills (41 + 4x, 41 + 4y) .. (43 + 4x, 43 + 4y).
    EXPECT_EQ(rgb_at(d, 42, 42), colour(COLOUR_RED));
    // The probes hit the middle of a cell's 3 x 3 pixels: cell 50 gives 41 + 4 * 50 + 1 = 242, and
    // cell 99 gives 41 + 4 * 99 + 1 = 438.
    EXPECT_EQ(rgb_at(d, 242, 242), colour(COLOUR_RED));
    EXPECT_EQ(rgb_at(d, 438, 438), colour(COLOUR_GREEN));
    // The middle of cell (1, 0), which is empty.
    EXPECT_EQ(rgb_at(d, 46, 42), colour(COLOUR_WHITE));
    EXPECT_EQ(rgb_at(d, VIEW_LEFT, VIEW_TOP), colour(COLOUR_BLACK));
    EXPECT_EQ(rgb_at(d, 550, 310), colour(COLOUR_RED)) << "the race selector";
    int yellow = 0, ink = 0;
    // The mark's shape is not checked, only that enough yellow pixels lie in the strip beside the
    // button; the modes picture below must have none in the same strip.
    for (int y = TURBO_BUTTON_TOP - 2; y < TURBO_BUTTON_TOP + 24; ++y)
        for (int x = MARKS_LEFT; x <= MARKS_RIGHT; ++x)
            yellow += rgb_at(d, x, y) == colour(COLOUR_YELLOW);
    EXPECT_GT(yellow, 20) << "the turbo mark";

    // The view alone at 10:1 from (50, 50), the two-race switch on and Turbo off.
    ASSERT_EQ(run("picture 0 view.png --view --zoom 10 --at 50,50").status, 0);
    Decoded v = decode(dir / "view.png");
    ASSERT_TRUE(v.ok);
    ASSERT_EQ(v.width, VIEW_SIDE + 1);
    ASSERT_EQ(v.height, VIEW_SIDE + 1);
    // A cell takes 4 pixels at 1:1 and so 40 at 10:1. Pixel 20 is inside the first square, 40 is
    // the line between two squares, and 60 is inside the next one, the empty cell (51, 50).
    EXPECT_EQ(rgb_at(v, 20, 20), colour(COLOUR_RED)) << "cell (50, 50) in the top-left square";
    EXPECT_EQ(rgb_at(v, 60, 20), colour(COLOUR_WHITE));
    EXPECT_EQ(rgb_at(v, 40, 20), colour(COLOUR_BLACK)) << "a grid line";
    EXPECT_EQ(rgb_at(v, 400, 400), colour(COLOUR_BLACK)) << "the frame";

    ASSERT_EQ(run("picture 0 modes.png --two-races --no-turbo").status, 0);
    Decoded m = decode(dir / "modes.png");
    ASSERT_TRUE(m.ok);
    // The counter still holds the first picture's pixels and must start again for this one.
    yellow = 0;
    for (int y = TITLE_TOP; y < TITLE_BOTTOM; ++y)
        for (int x = TITLE_LEFT; x < TITLE_RIGHT; ++x)
            ink += rgb_at(m, x, y) == colour(COLOUR_BLACK);
    for (int y = TURBO_BUTTON_TOP - 2; y < TURBO_BUTTON_TOP + 24; ++y)
        for (int x = MARKS_LEFT; x <= MARKS_RIGHT; ++x)
            yellow += rgb_at(m, x, y) == colour(COLOUR_YELLOW);
    EXPECT_GT(ink, 100) << "the two-race title";
    EXPECT_EQ(yellow, 0) << "no turbo mark";

    // An unknown zoom, no output file and a coordinate past 99 are faults of the command line,
    // hence status 2; the folder that does not exist, below, is a failed write, hence 1.
    for (const char* bad : {"picture 0 x.png --zoom 3", "picture 0", "picture 0 x.png --at 1,100"})
        EXPECT_EQ(run(bad).status, 2) << bad;
    ToolResult w = run("picture 0 no/such/folder/x.png");
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.err, "life-slot: cannot write no/such/folder/x.png: No such file or directory (it is left as it was)\n");
}

// The slot and the pattern named in these lines exist, so a refusal can come only from the
// arguments and not from a file that cannot be opened.
TEST_F(SlotTool, CommandLinesThatMakeNoSenseAreUsageErrors)
{
    write_text(dir / "save0.dat", std::string(FIELD_CELLS, '\0'));
    write_text(dir / "glider.rle", GLIDER_RLE);
    const char* cases[] = {
        "",
        "frobnicate 0",
        "import glider.rle",
        "import glider.rle 0 --at 100,5",
        "import glider.rle 0 --at 5",
        "import glider.rle 0 --race blue",
        "import glider.rle 0 --at",
        "export 0 a.rle b.rle",
        "export 0 --turbo",
        "run 0",
        "run 0 -n -3",
        "run 0 -n 10x",
        "run 0 -n 10 --every 0",
        "show",
        "show 0 --two-races=yes",
    };
    for (const char* arguments : cases) {
        ToolResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("Try 'life-slot --help'."), std::string::npos) << arguments << ": " << r.err;
    }
    // No a.rle or b.rle: the arguments are refused before any output is created.
    EXPECT_EQ(files(), (std::vector<std::string>{"glider.rle", "save0.dat"}));
    ToolResult h = run("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("import PATTERN SLOT"), std::string::npos);
}

// Each command's --help (or -h, or "help COMMAND") prints that command's
// usage alone and succeeds, whatever else is on the line; nothing is written.
TEST_F(SlotTool, EachCommandsHelpIsItsOwnUsage)
{
    const char* commands[] = {"import", "export", "run", "show", "picture", "census", "library"};
    for (const char* command : commands) {
        for (const std::string& line : {std::string(command) + " --help", std::string(command) + " -h",
                                        std::string("help ") + command, std::string(command) + " 0 out.rle --help"}) {
            ToolResult r = run(line);
            EXPECT_EQ(r.status, 0) << line << ": " << r.err;
            EXPECT_EQ(r.err, "") << line;
            // rfind with position 0 can match only at the very start, so this is a test of the
            // prefix.
            EXPECT_EQ(r.out.rfind("Usage: life-slot\n  " + std::string(command) + " ", 0), 0u) << line << ": " << r.out;
            for (const char* other : commands) {
                if (std::strcmp(other, command) != 0) {
                    // The line end and two spaces in front match only where a usage line begins,
                    // so another command may still be mentioned within the text.
                    EXPECT_EQ(r.out.find(std::string("\n  ") + other + " "), std::string::npos) << line << ": " << other;
                }
            }
            EXPECT_NE(r.out.find("Exit status:"), std::string::npos) << line;
        }
    }
    EXPECT_NE(run("help census").out.find("census --from FILE"), std::string::npos) << "all of census's forms";
    ToolResult unknown = run("help bogus");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'bogus'"), std::string::npos) << unknown.err;
    // Lines such as "export 0 out.rle --help" name an output file; the empty folder shows that
    // help came instead of the command.
    EXPECT_EQ(files(), std::vector<std::string>{});
}

}  // namespace

// With a slot the command writes the pattern there; without one it prints the pattern as RLE, as
// the last lines check.
TEST_F(SlotTool, LibraryPatternsGoIntoASlotCentredAndUnknownNamesLeaveItAsItWas)
{
    ASSERT_EQ(run("library glider 2 --race green").status, 0);
    ToolResult view = run("show 2");
    std::vector<std::string> rows = lines_of(view.out);
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[100], "red 0, green 5");
    // The glider's 3 x 3 box centred: columns and rows 48 .. 50.
    EXPECT_EQ(rows[48].substr(48, 3), ".G.");
    EXPECT_EQ(rows[49].substr(48, 3), "..G");
    EXPECT_EQ(rows[50].substr(48, 3), "GGG");

    // The slot holds the green glider from above, so a failed lookup that cleared or rewrote it
    // would be noticed.
    const std::string before = slot(2);
    ToolResult r = run("library no-such-pattern 2");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "life-slot: the library has no pattern 'no-such-pattern'; 'life-slot library' lists them\n");
    EXPECT_EQ(slot(2), before);

    ToolResult rle = run("library glider");
    EXPECT_EQ(rle.status, 0);
    EXPECT_EQ(lines_of(rle.out)[0], "#N glider");
}

// run --plot: the samples it prints are the populations of the same run
// stepped here, and the plot is the program's indexed picture of them.
TEST_F(SlotTool, PlotSamplesAreTheRunsPopulationsAndThePictureShowsEachRace)
{
    struct Case {
        const char* name;
        std::string field;
        bool two_races;
    };
    std::string soup(FIELD_CELLS, '\0');
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same soup on every
    // run. The upper bits make about 35 cells in 100 alive, and a lower bit picks the race.
    unsigned seed = 2027;
    for (char& c : soup) {
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 100 < 35)
            c = static_cast<char>((seed >> 8) % 2 ? RED : GREEN);
    }
    const Case cases[] = {
        {"glider", field_bytes({{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}), false},
        {"r-pentomino", field_bytes({{51, 49}, {52, 49}, {50, 50}, {51, 50}, {51, 51}}), false},
        {"two-race soup", soup, true},
    };
    for (const Case& c : cases) {
        write_text(dir / "save1.dat", c.field);
        ToolResult r = run(std::string("run 1 -n 300 --every 1 --plot plot.png") + (c.two_races ? " --two-races" : ""));
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        std::vector<std::string> lines = lines_of(r.out);
        // The heading and generations 0 to 300, both ends included: 1 + 301 lines.
        ASSERT_EQ(lines.size(), 302u) << c.name;
        EXPECT_EQ(lines[0], "generation,red,green");
        // The field is a global that step_field changes in place, so it is loaded afresh for each
        // case; otherwise a case would start from the last generation of the one before.
        std::memcpy(field, c.field.data(), FIELD_CELLS);
        // These rules must match the command above: c.two_races adds --two-races there and is
        // passed here.
        const StepRules rules = rules_of_switches(c.two_races, true);
        bool green_seen = false;
        for (int g = 0; g <= 300; ++g) {
            // Counted before the step, so generation 0 is the field as written to the slot; line g
            // + 1 allows for the heading.
            Census count = census(field);
            green_seen = green_seen || count.green > 0;
            EXPECT_EQ(lines[g + 1], std::to_string(g) + "," + std::to_string(count.red) + "," +
                                        std::to_string(count.green))
                << c.name << " at generation " << g;
            step_field(rules, nullptr, nullptr);
        }
        Decoded d = decode(dir / "plot.png");
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.colour_type, 3) << "indexed colour";
        EXPECT_EQ(d.colours, 16u);
        // Both edges belong to the picture, hence the + 1.
        EXPECT_EQ(d.width, DIALOG_RIGHT - DIALOG_LEFT + 1);
        EXPECT_EQ(d.height, DIALOG_BOTTOM - DIALOG_TOP + 1);
        // Counts the pixels of one exact colour. The palette value holds red, green and blue in
        // one number from the high byte down, and the decoded picture has three bytes to a pixel.
        auto pixels_of = [&](std::int16_t colour) {
            const std::uint32_t rgb = screen_palette[colour];
            long n = 0;
            for (std::size_t i = 0; i + 2 < d.rgb.size(); i += 3)
                n += d.rgb[i] == (rgb >> 16 & 0xFF) && d.rgb[i + 1] == (rgb >> 8 & 0xFF) && d.rgb[i + 2] == (rgb & 0xFF);
            return n;
        };
        // The curves are drawn in the cells' colours (the legend has a few of each).
        EXPECT_GT(pixels_of(COLOUR_RED), 200) << c.name;
        // A run in which green never appears has no green curve to look for, so that check depends
        // on the populations counted above.
        if (green_seen) {
            EXPECT_GT(pixels_of(COLOUR_GREEN), 200) << c.name;
        }
    }
}
