// The pattern readers and writers: files as other Life programs write them,
// round trips of whole fields, and the messages for malformed files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "patterns/pattern.h"
#include "platform/crc32.h"
#include "words/words.h"
#include "patterns/pattern_write.h"

namespace {
// The readers' messages as life-slot gives them, in English.
[[maybe_unused]] const int speak_english = (language_set(LANGUAGE_EN), 0);

// A cell by column x and row y, with its state as a number. Lists of these are compared element by
// element, so their order matters: by x, then by y.
struct Live {
    int x, y, state;
};

// A text that must be read, with the size and cells expected. cells has to be listed in the order
// live_cells gives, or equal patterns compare as different.
struct GoodCase {
    const char* name;
    std::string text;
    int width, height;
    bool two_state;
    std::vector<Live> cells;  // every non-zero cell of the pattern
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its contents.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Walks the whole field-sized array, not just the pattern's width and height, so a stray cell
// outside its box shows up too. Cells lie column by column: column x, row y is at x * FIELD_SIDE +
// y.
std::vector<Live> live_cells(const Pattern& p)
{
    std::vector<Live> cells;
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (p.cells[x * FIELD_SIDE + y] != 0)
                cells.push_back({x, y, p.cells[x * FIELD_SIDE + y]});
    return cells;
}

// Comparing two vectors of Live needs this, and printing them on a failure needs the operator
// below.
bool operator==(const Live& a, const Live& b) { return a.x == b.x && a.y == b.y && a.state == b.state; }
std::ostream& operator<<(std::ostream& os, const Live& c)
{
    return os << "(" << c.x << "," << c.y << ")=" << c.state;
}

// The glider "bo$2bo$3o!": column 1 in row 0, column 2 in row 1, columns 0 to 2 in row 2. Sorted
// by column, column 0 has row 2, column 1 rows 0 and 2, column 2 rows 1 and 2.
const std::vector<Live> GLIDER = {{0, 2, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}};

// The raw bytes of a slot file, with marks where a wrong index would show: the first cell, the
// last one at (99, 99), and column 5, row 7 at index 507. The byte C8 must come back as 200, not
// as a negative char.
std::string slot_bytes()
{
    std::string s(FIELD_CELLS, '\0');
    s[0] = 1;
    s[FIELD_CELLS - 1] = 2;
    s[5 * FIELD_SIDE + 7] = '\xC8';
    return s;
}

class GoodFile : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodFile, GivesItsCells)
{
    const GoodCase& c = GetParam();
    Pattern p;
    PatternError e;
    // The parser works from a pointer and a length, so a text may hold null bytes, as the slot
    // file does. Stops here on failure, since p would not hold a pattern to compare.
    ASSERT_TRUE(pattern_parse(c.text.data(), c.text.size(), p, e))
        << e.line << ":" << e.column << ": " << e.message;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.two_state, c.two_state);
    EXPECT_EQ(live_cells(p), c.cells);
}

// Letters A to X are states 1 to 24, and a prefix adds a multiple of 24: pA is 24 + 1 = 25, yO is
// 240 + 15 = 255, and MCell's bA is 48 + 1 = 49. In the two-state macrocell, node 3 puts leaf 1 in
// its north-east quarter and leaf 2 in its south-east one. Their cells fall in columns 8 to 10 and
// rows 7 to 9, and cutting to that box gives the 3 x 3 glider.
INSTANTIATE_TEST_SUITE_P(
    Formats, GoodFile,
    ::testing::Values(
        GoodCase{"rle_with_comments", "#N Glider\n#C two lines\n#O someone\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
                 3, 3, true, GLIDER},
        GoodCase{"rle_crlf_no_rule_and_tight_header", "x=3,y=3\r\nbo$2bo$3o!\r\n", 3, 3, true, GLIDER},
        // Runs split over lines, a count before '$' (empty rows), text after '!'.
        GoodCase{"rle_runs_across_lines", "x = 4, y = 5, rule = B3/S23:T100,100\n2b2\no3$\n4o!comment\n", 4, 5,
                 true, {{0, 3, 1}, {1, 3, 1}, {2, 0, 1}, {2, 3, 1}, {3, 0, 1}, {3, 3, 1}}},
        // The header's size is the pattern's, even where the body has no cells.
        GoodCase{"rle_header_larger_than_body", "x = 10, y = 8\no!\n", 10, 8, true, {{0, 0, 1}}},
        GoodCase{"rle_multi_state", "x = 6, y = 2, rule = RedGreen-TwoRaces:T100,100\n.A2B$pAyOX.!\n", 6, 2, false,
                 {{0, 1, 25}, {1, 0, 1}, {1, 1, 255}, {2, 0, 2}, {2, 1, 24}, {3, 0, 2}}},
        GoodCase{"rle_without_header", "bo$2bo$3o!", 3, 3, true, GLIDER},
        // Read as Golly reads them (and said: see the warnings): no closing
        // '!', a count left at the end, cells past the header's size.
        GoodCase{"rle_without_end_mark", "x = 3, y = 3\nbo$2bo$3o2", 3, 3, true, GLIDER},
        GoodCase{"rle_wider_and_taller_than_header", "x = 2, y = 1\no$4o$bo!", 4, 3, true,
                 {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {3, 1, 1}}},
        GoodCase{"rle_empty", "x = 0, y = 0, rule = B3/S23\n!\n", 0, 0, true, {}},
        GoodCase{"plaintext", "!Name: Glider\n!\n.O\n..O\nOOO\n", 3, 3, true, GLIDER},
        // Blank lines inside are empty rows, at the end no rows; '*' is live.
        GoodCase{"plaintext_blank_rows_and_stars", "*.*\n\n..*\n\n\n", 3, 3, true, {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}}},
        GoodCase{"life_106_negative", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", 3, 3, true, GLIDER},
        GoodCase{"life_106_comments_and_blanks", "#Life 1.06\n#D a glider\n\n 5 3 \n6\t4\r\n4 5\n5 5\n6 5\n", 3, 3,
                 true, GLIDER},
        // Blocks of rows, each from its "#P x y" corner; a bare "#P" is (0, 0).
        GoodCase{"life_105_blocks", "#Life 1.05\n#D a glider in two blocks\n#N\n#P 0 -1\n.*\n\n#P 0 0\n..*\n***\n", 3, 3,
                 true, {{0, 2, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}},
        GoodCase{"life_105_bare_corner", "#Life 1.05\n#P\n.*\n", 1, 1, true, {{0, 0, 1}}},
        // Golly's macrocell: 8 x 8 leaves of '.' and '*' (bgolly's glider), or
        // 2 x 2 leaves of states under nodes "LEVEL NW NE SW SE".
        GoodCase{"macrocell_two_state", "[M2] (golly 3.3)\n#R B3/S23\n$$$$$$$.*$\n..*$***$\n4 0 1 0 2\n", 3, 3, true,
                 GLIDER},
        GoodCase{"macrocell_multi_state", "[M2] (golly 4.2)\n#R RedGreen-TwoRaces:T100,100\n1 0 1 2 0\n1 0 0 0 3\n2 1 0 0 2\n",
                 4, 4, false, {{0, 1, 2}, {1, 0, 1}, {3, 3, 3}}},
        // MCell: runs of '.' and 'A' .. 'X'; a second "#L" line goes on in the same row.
        GoodCase{"mcell_generations", "#MCell 4.20\n#GAME Generations\n#RULE 345/2/4\n#D dying states\n#L A.BC$3C\n#L 2.A\n",
                 6, 2, false, {{0, 0, 1}, {0, 1, 3}, {1, 1, 3}, {2, 0, 2}, {2, 1, 3}, {3, 0, 3}, {5, 1, 1}}},
        GoodCase{"mcell_life_and_a_prefixed_state", "#MCell 4.20\n#GAME Life\n#L 2A$bA\n", 2, 2, false,
                 {{0, 0, 1}, {0, 1, 49}, {1, 0, 1}}},
        GoodCase{"mcell_life", "#MCell 4.20\n#GAME Life\n#RULE 23/3\n#L .A$2.A$3A\n", 3, 3, true, GLIDER},
        GoodCase{"slot_file", slot_bytes(), 100, 100, false, {{0, 0, 1}, {5, 7, 200}, {99, 99, 2}}}),
    [](const ::testing::TestParamInfo<GoodCase>& param) { return std::string(param.param.name); });

// A text that must be refused, with the kind of error and the place it is reported at. Lines and
// columns count from 1; 0, 0 means that the error belongs to no single place, such as an empty
// file or a size known only at the end.
struct BadCase {
    PatternErrorKind kind;
    const char* name;
    std::string text;
    int line, column;
    const char* message;  // a part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFile, SaysWhereAndWhat)
{
    const BadCase& c = GetParam();
    Pattern p;
    PatternError e;
    ASSERT_FALSE(pattern_parse(c.text.data(), c.text.size(), p, e));
    EXPECT_EQ(e.kind, c.kind) << e.message;
    EXPECT_EQ(e.line, c.line) << e.message;
    EXPECT_EQ(e.column, c.column) << e.message;
    // Looks for the expected text anywhere in the message, so a case may give just the part that
    // matters to it.
    EXPECT_NE(std::strstr(e.message, c.message), nullptr) << e.message;
}

// A column points at the start of what is wrong: for "3o2!" at the count 2, not at the '!'. yP
// would be 240 + 16 = 256, one above the largest state. In "o$98$o$o!" the last cell falls in row
// 1 + 98 + 1 = 100, which makes 101 rows. The large macrocell has its corner cell at 0 and again
// at 128, so it spans 129. In the MCell case the second "#L" goes on in row 1, and 200 rows
// further is row 201, hence 202 rows.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BadFile,
    ::testing::Values(
        BadCase{PATTERN_MALFORMED, "count_before_the_end_mark", "x = 3, y = 1\n3o2!", 2, 3, "a count without a symbol: 2 is followed by '!'"},
        BadCase{PATTERN_MALFORMED, "unknown_symbol", "x = 3, y = 1\nbzo!", 2, 2, "expected a cell ('b', 'o', '.', 'A' ...), a run count, '$' or '!', found 'z'"},
        BadCase{PATTERN_MALFORMED, "state_above_255", "x = 3, y = 1\nyP!", 2, 1, "unknown state 'yP' (256)"},
        BadCase{PATTERN_MALFORMED, "prefix_without_letter", "x = 3, y = 1\npo!", 2, 2, "expected a state letter 'A' .. 'X' after 'p'"},
        BadCase{PATTERN_MALFORMED, "zero_count", "x = 3, y = 1\n0o!", 2, 1, "a run count cannot be 0"},
        BadCase{PATTERN_TOO_LARGE, "cells_past_the_header_too_large", "x = 3, y = 1\no$98$o$o!", 2, 8, "the pattern is 3 x 101 cells"},
        BadCase{PATTERN_TOO_LARGE, "header_too_large", "#C big\nx = 150, y = 120\n!", 2, 1, "the pattern is 150 x 120 cells; the field holds at most 100 x 100"},
        BadCase{PATTERN_MALFORMED, "header_without_y", "x = 3\no!", 1, 1, "the header has no 'y = ...'"},
        BadCase{PATTERN_MALFORMED, "header_bad_number", "x = three, y = 1\no!", 1, 5, "expected a number after 'x =', found 't'"},
        BadCase{PATTERN_TOO_LARGE, "headerless_too_wide", "101o!", 1, 1, "the pattern is 101 x 1 cells; the field holds at most 100 x 100"},
        BadCase{PATTERN_TOO_LARGE, "headerless_too_tall", "o$o$3o\n119$2o!", 2, 5, "the pattern is 3 x 122 cells"},
        BadCase{PATTERN_MALFORMED, "plaintext_unknown_cell", "!x\n.O.\n.X.\n", 3, 2, "expected '.' (dead) or 'O' (live) in a plaintext row, found 'X'"},
        BadCase{PATTERN_TOO_LARGE, "plaintext_too_tall", "!tall\n" + [] { std::string s; for (int i = 0; i < 101; ++i) s += "O\n"; return s; }(),
                102, 1, "the pattern is 1 x 101 cells"},
        BadCase{PATTERN_MALFORMED, "life_106_bad_pair", "#Life 1.06\n1 2\n3 x\n", 3, 3, "expected the y coordinate, a whole number, found 'x'"},
        BadCase{PATTERN_MALFORMED, "life_106_extra", "#Life 1.06\n1 2 3\n", 2, 5, "expected the end of the line after 'x y', found '3'"},
        BadCase{PATTERN_TOO_LARGE, "life_106_too_wide", "#Life 1.06\n-50 0\n50 0\n", 0, 0, "the pattern is 101 x 1 cells"},
        BadCase{PATTERN_MALFORMED, "life_105_bad_row", "#Life 1.05\n#D x\n#P 0 0\n.*o\n", 4, 3, "expected '.' (dead) or '*' (live), found 'o'"},
        BadCase{PATTERN_MALFORMED, "life_105_bad_block", "#Life 1.05\n#P 0 zero\n*\n", 2, 6, "expected the block's y coordinate after '#P', a whole number, found 'z'"},
        BadCase{PATTERN_MALFORMED, "macrocell_child_not_earlier", "[M2]\n$*$\n4 0 2 0 0\n", 3, 5, "node 2 is not an earlier node of level 3"},
        BadCase{PATTERN_MALFORMED, "macrocell_leaf_too_wide", "[M2]\n.........*$\n", 2, 9, "a leaf of more than 8 x 8 cells"},
        BadCase{PATTERN_MALFORMED, "macrocell_not_a_node", "[M2]\n#R B3/S23\nx = 3\n", 3, 1, "expected a node"},
        BadCase{PATTERN_TOO_LARGE, "macrocell_too_large", "[M2]\n*$\n4 1 0 0 0\n5 2 0 0 0\n6 3 0 0 0\n7 4 0 0 0\n8 5 0 0 5\n", 0, 0,
                "the pattern is 129 x 129 cells"},
        BadCase{PATTERN_MALFORMED, "mcell_unknown_symbol", "#MCell 4.20\n#L 2.Z\n", 2, 6, "expected a cell ('.', 'A' .. 'X'"},
        BadCase{PATTERN_TOO_LARGE, "mcell_too_large", "#MCell 4.20\n#L A$A\n#L 200$A\n", 0, 0, "the pattern is 1 x 202 cells"},
        BadCase{PATTERN_NOT_A_PATTERN, "not_a_pattern", "\n  Hello, world\n", 2, 3, "not a pattern file: expected an RLE header 'x = ...', a plaintext row of '.' and 'O', '#Life 1.06' (or 1.05), '[M2]' (macrocell) or '#MCell', found 'H'"},
        BadCase{PATTERN_EMPTY, "empty", " \n\n", 0, 0, "the file is empty"},
        BadCase{PATTERN_NOT_A_PATTERN, "binary", std::string("PK\x03\x04 zip", 8), 0, 0, "byte 0x03 at offset 2 is not text"},
        BadCase{PATTERN_FILE_TOO_LARGE, "too_large", std::string(PATTERN_MAX_FILE_BYTES + 1, '.'), 0, 0, "too large to be a 100 x 100 pattern"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// A field read back from text: the pattern parsed and placed where the
// program places it (centred, which for a 100 x 100 pattern is (0, 0)).
void read_back(const std::string& text, Field out, std::uint8_t race = RED)
{
    Pattern p;
    PatternError e;
    // A fatal assertion leaves only this function; the caller goes on and its own comparison then
    // fails as well.
    ASSERT_TRUE(pattern_parse(text.data(), text.size(), p, e)) << e.line << ":" << e.column << ": " << e.message;
    int left, top;
    pattern_centre(p, left, top);
    // race colours the live cells of a two-state pattern. Patterns with more states keep their
    // own, or the round trip of every byte value could not succeed.
    pattern_place(p, left, top, race, out);
}

// getline drops the newline, so the 70 characters are counted without it.
void expect_lines_at_most_70(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        EXPECT_LE(line.size(), 70u) << line;
}

TEST(RoundTrip, EveryByteValueThroughMultiStateRle)
{
    static Field original, back;
    // Row r of column c gets 7 * (r + 27 * c) modulo 256. r + 27 * c covers 0 to 255 within the
    // first seven columns, and 7 is odd, so each byte value occurs.
    for (int k = 0; k < FIELD_CELLS; ++k)
        original[k] = static_cast<std::uint8_t>((k * 7 + k / 100) % 256);
    std::string text = field_to_rle(original, "RedGreen-OneRace-Turbo:T100,100");
    // rfind with position 0 can only match at the start, which makes this a test for a prefix.
    EXPECT_EQ(text.rfind("x = 100, y = 100, rule = RedGreen-OneRace-Turbo:T100,100\n", 0), 0u);
    expect_lines_at_most_70(text);
    read_back(text, back);
    EXPECT_EQ(std::memcmp(original, back, FIELD_CELLS), 0);
}

TEST(RoundTrip, RedFieldsThroughTwoStateRleAndPlaintext)
{
    static Field original, back;
    // A fixed seed: the same fields are drawn on each run, so a failure can be repeated.
    std::mt19937 random(12);
    // 0 and 100 give the empty and the full field, where whole rows are one run; 3 and 50 give
    // long and short runs.
    for (int density : {0, 3, 50, 100}) {
        for (int k = 0; k < FIELD_CELLS; ++k)
            original[k] = static_cast<int>(random() % 100) < density ? RED : EMPTY;
        // A field of red and empty cells is written in two states under B3/S23, and the rule
        // passed in must not appear.
        std::string rle = field_to_rle(original, "unused");
        EXPECT_EQ(rle.rfind("x = 100, y = 100, rule = B3/S23:T100,100\n", 0), 0u);
        expect_lines_at_most_70(rle);
        read_back(rle, back);
        EXPECT_EQ(std::memcmp(original, back, FIELD_CELLS), 0) << "RLE, density " << density;
        // back still holds the field read before it, so the comparison also shows that old cells
        // do not survive the placing of a new pattern.
        read_back(field_to_plaintext(original), back);
        EXPECT_EQ(std::memcmp(original, back, FIELD_CELLS), 0) << "plaintext, density " << density;
    }
}

TEST(RoundTrip, RleKeepsRunsAndDropsWhatNeedNotBeWritten)
{
    static Field f;
    std::memset(f, EMPTY, sizeof f);
    for (int x = 10; x < 13; ++x)
        f[x * FIELD_SIDE + 2] = RED;  // row 2: three cells from column 10
    f[99 * FIELD_SIDE + 5] = RED;     // row 5: the last column
    // "2$" skips to row 2, "10b3o" writes its cells, "3$" goes on to row 5 and "99bo" reaches the
    // last column. The dead cells that end a row and the empty rows after the last live one are
    // not written.
    EXPECT_EQ(field_to_rle(f, "unused"), "x = 100, y = 100, rule = B3/S23:T100,100\n2$10b3o3$99bo!\n");
    // One green cell is enough for the multi-state form: red becomes A, green B and dead cells
    // '.', and the rule passed in is now used.
    f[0] = GREEN;
    EXPECT_EQ(field_to_rle(f, "R:T100,100"), "x = 100, y = 100, rule = R:T100,100\nB2$10.3A3$99.A!\n");
}

TEST(Placement, WrapsRoundBothSeams)
{
    const char glider[] = "bo$2bo$3o!";
    Pattern p;
    PatternError e;
    // The size of the array counts its closing null byte, which is not part of the text.
    ASSERT_TRUE(pattern_parse(glider, sizeof glider - 1, p, e));
    static Field f;
    // Two columns before the right seam and one row before the bottom one, so cells land on both
    // sides of each. f is static and so starts out as zeros.
    pattern_place(p, 98, 99, GREEN, f);
    std::vector<int> live;
    for (int k = 0; k < FIELD_CELLS; ++k)
        if (f[k] != EMPTY) {
            EXPECT_EQ(f[k], GREEN);
            // The cells are visited by rising index, so the list is sorted without further work
            // and the expected one is written in that order.
            live.push_back(k);
        }
    // (1,0) (2,1) (0,2) (1,2) (2,2) from (98, 99): (99,99) (0,0) (98,1) (99,1) (0,1).
    EXPECT_EQ(live, (std::vector<int>{0, 1, 98 * 100 + 1, 99 * 100 + 1, 99 * 100 + 99}));
    int left, top;
    pattern_centre(p, left, top);
    // A 3 x 3 pattern in a field of 100 leaves 97 cells, and half of that rounds down to 48.
    EXPECT_EQ(left, 48);
    EXPECT_EQ(top, 48);
}

}  // namespace

namespace {
// Two digits make a byte. The loop needs both, so an odd digit at the end is dropped and the read
// never passes the closing null.
std::string from_hex(const char* hex)
{
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return out;
}

// The bytes of `gzip -9` of text, by the system's own gzip.
std::string gzip_of(const std::string& text)
{
    // Changed in place by mkstemp to the name of a file that it creates and opens.
    char name[] = "/tmp/life-gzip-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    // -n leaves the file's name and time out of the header, so the random name does not get into
    // the bytes. gzip puts NAME.gz in the place of NAME, which is why only the .gz file is removed
    // below.
    EXPECT_EQ(std::system(("gzip -9 -n -f '" + std::string(name) + "'").c_str()), 0);
    std::string gz = std::string(name) + ".gz", bytes;
    // If gzip made no file the result stays empty, and the case that uses it then fails.
    if (std::FILE* f = std::fopen(gz.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    std::remove(gz.c_str());
    return bytes;
}

// The text expected from the members that are written out below as hexadecimal digits.
const char GLIDER_TEXT[] = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
}  // namespace

// Golly's ".rle.gz": stored, fixed and dynamic deflate blocks, and files of
// several members (as gzip and zcat read them), read as the text they hold;
// what zlib refuses is refused, and a damaged file is never a slot file.
TEST(Gzip, CompressedFilesReadWholeAsTheTextTheyHold)
{
    Field soup{};
    std::mt19937 rng(26);
    // About a third of the cells draw a value from 0 to 2, and the rest stay empty. The fixed seed
    // keeps this field the same on each run.
    for (int k = 0; k < FIELD_CELLS; ++k)
        soup[k] = rng() % 3 == 0 ? static_cast<std::uint8_t>(rng() % 3) : 0;
    const std::string soup_rle = field_box_to_rle(soup, "RedGreen-TwoRaces:T100,100");
    const std::string stored = from_hex("1f8b0800000000000403013100ceff234e20476c696465720a78203d20332c2079203d20332c2072756c"
                                        "65203d2042332f5332330a626f2432626f24336f210a8647979031000000");
    // The same member with a header checksum (FHCRC): the CRC-32 of the
    // header's bytes before it, its low 16 bits.
    std::string checked = stored.substr(0, 10) + "00" + stored.substr(10);
    // The flag is set before the checksum is taken, because the checksum covers it. The two
    // characters put in after the ten header bytes only make room and are overwritten next.
    checked[3] = 0x02;
    const std::uint32_t header_crc = crc32_of(reinterpret_cast<const std::uint8_t*>(checked.data()), 10);
    // The checksum is stored low byte first. The cast on the line below keeps the second byte and
    // drops the upper 16 bits.
    checked[10] = static_cast<char>(header_crc & 0xFF);
    checked[11] = static_cast<char>(header_crc >> 8);
    // The text is cut at a point that has no meaning in RLE, so the two members give the right
    // pattern only if their contents are joined before they are parsed.
    const std::string half = soup_rle.substr(0, soup_rle.size() / 2);
    struct Case {
        const char* name;
        std::string bytes, text;
    } cases[] = {
        {"stored", stored, GLIDER_TEXT},
        {"fixed", from_hex("1f8b080000000000040353f65370cfc94c492de2aa50b05530d651a8845045a539a9409693b17eb09131"
                           "5752be8a11101be72b7201008647979031000000"),
         GLIDER_TEXT},
        {"dynamic", gzip_of(soup_rle), soup_rle},
        {"two members", gzip_of(half) + gzip_of(soup_rle.substr(half.size())), soup_rle},
        {"with a header checksum", checked, GLIDER_TEXT},
    };
    for (const Case& c : cases) {
        // The same text is parsed packed and plain, and the two results must agree; no separate
        // list of cells is needed.
        Pattern from_gzip, from_text;
        PatternError e;
        ASSERT_TRUE(pattern_parse(c.bytes.data(), c.bytes.size(), from_gzip, e)) << c.name << ": " << e.message;
        ASSERT_TRUE(pattern_parse(c.text.data(), c.text.size(), from_text, e)) << c.name;
        EXPECT_EQ(from_gzip.width, from_text.width) << c.name;
        EXPECT_EQ(from_gzip.height, from_text.height) << c.name;
        EXPECT_EQ(std::memcmp(from_gzip.cells, from_text.cells, FIELD_CELLS), 0) << c.name;
        EXPECT_EQ(from_gzip.has_position, from_text.has_position) << c.name;
    }

    // Index 2 is the "dynamic" case, so the order of the table above matters. One bit is flipped
    // in the middle of its bytes.
    std::string damaged = cases[2].bytes;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
    // Everything except the header's checksum is still right, so only a reader that checks it can
    // refuse this file.
    std::string wrong_header_crc = checked;
    wrong_header_crc[10] = static_cast<char>(wrong_header_crc[10] ^ 1);
    // A 10,000-byte file, the size of a slot file, cut from a larger one.
    std::string big_soup = "#C ";
    // Random letters carry nearly 5 bits each, so 30,000 of them still take well over 10,000 bytes
    // when packed. The cut below therefore has its full length, which the assertion after it
    // confirms.
    while (big_soup.size() < 30000)
        big_soup += static_cast<char>('a' + rng() % 26);
    big_soup += "\n" + soup_rle;
    // The length alone would make this a slot file; the gzip header must be recognised first, or
    // packed bytes would be taken for cells.
    const std::string slot_sized = gzip_of(big_soup).substr(0, FIELD_CELLS);
    ASSERT_EQ(slot_sized.size(), std::size_t(FIELD_CELLS));
    // The bytes of a file that must be refused, the kind of error, and how its message begins.
    // "cut short" loses five of the eight bytes that close a gzip member with its checksum and
    // length, while the packed data before them is whole.
    struct Bad {
        const char* name;
        std::string bytes;
        PatternErrorKind kind;
        const char* message;
    } bad[] = {
        {"a flipped bit", damaged, PATTERN_NOT_A_PATTERN, "a damaged gzip file ("},
        {"cut short", stored.substr(0, stored.size() - 5), PATTERN_NOT_A_PATTERN, "a damaged gzip file"},
        {"a wrong header checksum", wrong_header_crc, PATTERN_NOT_A_PATTERN, "a damaged gzip file (header crc mismatch)"},
        // A dynamic block whose literal code of two 2-bit codes leaves two unused.
        {"an incomplete code", from_hex("1f8b08000000000000030580810000000040fc57438def02d201000000"),
         PATTERN_NOT_A_PATTERN, "a damaged gzip file (invalid literal/lengths set)"},
        {"junk after the member", stored + "junk", PATTERN_NOT_A_PATTERN, "a damaged gzip file (bytes after"},
        {"a slot file's size", slot_sized, PATTERN_NOT_A_PATTERN, "a damaged gzip file"},
        {"gzip in gzip", gzip_of(stored), PATTERN_NOT_A_PATTERN, "a gzip file that holds another gzip file"},
        // 64 MB of blanks in 64 KB: refused once 1 MB is unpacked.
        {"a bomb", gzip_of(std::string(64u << 20, ' ')), PATTERN_FILE_TOO_LARGE,
         "a gzip file that unpacks to more than 1 MB"},
    };
    for (const Bad& c : bad) {
        Pattern p;
        PatternError e;
        EXPECT_FALSE(pattern_parse(c.bytes.data(), c.bytes.size(), p, e)) << c.name;
        EXPECT_EQ(e.kind, c.kind) << c.name;
        // Only the beginning is compared, so a message may go on with details that the table
        // leaves out.
        EXPECT_EQ(std::string(e.message).rfind(c.message, 0), 0u) << c.name << ": " << e.message;
    }

    // A slot file whose first cells are 1F 8B (but no gzip method after) is one.
    std::string slot(FIELD_CELLS, '\0');
    slot[0] = '\x1F';
    // 8B is above 127 and does not fit in a signed char, hence the cast. The third byte stays 0,
    // which is not gzip's method number 8.
    slot[1] = static_cast<char>(0x8B);
    Pattern p;
    PatternError e;
    ASSERT_TRUE(pattern_parse(slot.data(), slot.size(), p, e)) << e.message;
    // The two bytes must come back as ordinary cell states, 31 and 139, in rows 0 and 1 of column
    // 0.
    EXPECT_EQ(p.cells[0], 0x1F);
    EXPECT_EQ(p.cells[1], 0x8B);
}

// What a file says of its pattern is kept to be shown: RLE's #N, #C and #O
// lines, plaintext's '!' lines; not the lines that say where or by what
// rule, nor control characters (a tab is a space); a long text is cut.
TEST(PatternComments, TheNameCommentsAndAuthorOfAFile)
{
    // A file's text and the one line that must be kept of it. Its parts are trimmed and joined by
    // " / ", and a bare '!' adds no empty part. "#CXRLE" begins like a comment but gives a
    // position, so it is left out. Of the 300 letters in the long case 239 are kept.
    struct Case {
        const char* name;
        std::string text;
        std::string comments;
    } cases[] = {
        {"rle", "#N Glider\n#C two\tlines\r\n#O someone\n#CXRLE Pos=-1,-1\n#r B3/S23\nx = 3, y = 3\nbo$2bo$3o!\n",
         "Glider / two lines / someone"},
        {"rle without comments", "x = 3, y = 3\nbo$2bo$3o!\n", ""},
        {"plaintext", "!Name: Glider\n!\n!  by someone  \n.O\n..O\nOOO\n", "Name: Glider / by someone"},
        {"long", "#C " + std::string(300, 'a') + "\nx = 1, y = 1\no!\n", std::string(239, 'a')},
    };
    for (const Case& c : cases) {
        Pattern p;
        PatternError error;
        ASSERT_TRUE(pattern_parse(c.text.data(), c.text.size(), p, error)) << c.name << ": " << error.message;
        EXPECT_EQ(std::string(p.comments), c.comments) << c.name;
    }
}
