// The bitmap font: glyph bit order and advance, loading the font file, and the
// shipped font's glyphs for the program's texts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "child_process.h"
#include "platform/builtin_font.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "screen_check.h"
#include "words/cp866.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/palette.h"


namespace {
namespace fs = std::filesystem;

const fs::path shipped_font = fs::path(LIFE_SOURCE_DIR) / "data" / "fnt" / "rf16.fnt";

std::vector<std::uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Font : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        start_up();  // the screen, light grey
        std::memset(glyph_table, 0, sizeof glyph_table);
    }
};

// Runs in a fresh directory of its own, so "fnt\rf16.fnt" is what the test puts there.
class FontFile : public Font {
protected:
    fs::path old_dir, dir;
    void SetUp() override
    {
        Font::SetUp();
        old_dir = fs::current_path();
        std::string name = (fs::temp_directory_path() / "font_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
        fs::current_path(dir);
        // The installed data folder is one of the test's own, empty unless it writes there.
        file_set_data_folder((dir / "installed").c_str());
    }
    void TearDown() override
    {
        file_set_data_folder("");
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
    void write_font_file(const std::vector<std::uint8_t>& bytes, const fs::path& base = ".")
    {
        fs::create_directories(dir / base / "fnt");
        std::ofstream(dir / base / "fnt" / "rf16.fnt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

std::vector<std::uint8_t> counting_bytes(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return v;
}
}  // namespace

TEST_F(Font, RowBitsMapToColumnsBitSevenLeftmost)
{
    struct Case {
        std::uint8_t row;
        std::vector<int> columns;
    };
    const Case cases[] = {{0x80, {0}}, {0x01, {7}}, {0xFF, {0, 1, 2, 3, 4, 5, 6, 7}},
                          {0x41, {1, 7}}, {0x00, {}}};
    for (int r = 0; r < 5; ++r)
        glyph_table[65][r * 3] = cases[r].row;  // rows 0, 3, 6, 9, 12
    const Snapshot before = take_snapshot();
    draw_glyph(65, 100, 50);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 8; ++k) {
            bool set = false;
            for (int c : cases[r].columns)
                set = set || c == k;
            EXPECT_EQ(screen_pixels[50 + r * 3][100 + k], set ? 0 : 7)
                << "row byte " << int(cases[r].row) << ", column " << k;
        }
    EXPECT_EQ(changed_outside(before, {100, 50, 107, 62}), "");
    EXPECT_EQ(count_colour({100, 50, 107, 65}, 0), 1 + 1 + 8 + 2);
}

TEST_F(Font, TextAdvancesEightPixelsAndDrawsOverWhatIsThere)
{
    glyph_table[97][0] = 0x80;   // 'a': its top-left pixel
    glyph_table[98][0] = 0x80;   // 'b'
    glyph_table[98][15] = 0x01;  // and its bottom-right one
    setfillstyle(SOLID_FILL, 4);
    bar(100, 50, 115, 65);
    const Snapshot before = take_snapshot();
    draw_text("ab", 100, 50);
    EXPECT_EQ(screen_pixels[50][100], COLOUR_BLACK);
    EXPECT_EQ(screen_pixels[50][108], COLOUR_BLACK);
    EXPECT_EQ(screen_pixels[65][115], COLOUR_BLACK);
    EXPECT_EQ(count_colour({100, 50, 115, 65}, 4), 16 * 16 - 3);  // the rest stays red
    EXPECT_EQ(changed_outside(before, {100, 50, 115, 65}), "");
}

TEST_F(Font, EveryByteIsAGlyphAndHighBytesAreNotSignExtended)
{
    glyph_table[9][0] = 0x80;     // a tab is a picture, not a jump
    glyph_table[200][1] = 0x80;   // byte 200 is glyph 200
    glyph_table[255][2] = 0x80;
    const char text[] = {'\t', static_cast<char>(200), static_cast<char>(255), '\0'};
    const Snapshot before = take_snapshot();
    draw_text(text, 10, 10);
    EXPECT_EQ(screen_pixels[10][10], COLOUR_BLACK);
    EXPECT_EQ(screen_pixels[11][18], COLOUR_BLACK);
    EXPECT_EQ(screen_pixels[12][26], COLOUR_BLACK);
    EXPECT_EQ(changed_outside(before, {10, 10, 33, 25}), "");

    // The empty text draws nothing, even where every glyph is solid.
    std::memset(glyph_table, 0xFF, sizeof glyph_table);
    const Snapshot blank = take_snapshot();
    draw_text("", 10, 10);
    EXPECT_EQ(changed_outside(blank, {0, 0, -1, -1}), "");
}

TEST_F(FontFile, LoadsTheFirst4096BytesOfTheFile)
{
    struct Case {
        const char* name;
        std::size_t file_size;
        bool through_link;  // fnt/rf16.fnt a symbolic link to the file
    };
    for (const Case c : {Case{"whole", 4096, false}, Case{"short, mid-glyph", 1000, false},
                         Case{"one byte", 1, false}, Case{"longer", 5000, false},
                         Case{"linked", 4096, true}}) {
        SCOPED_TRACE(c.name);
        const auto bytes = counting_bytes(c.file_size);
        fs::remove_all(dir / "fnt");
        write_font_file(bytes);
        if (c.through_link) {
            fs::rename(dir / "fnt" / "rf16.fnt", dir / "fnt" / "real.fnt");
            fs::create_symlink("real.fnt", dir / "fnt" / "rf16.fnt");
        }
        std::memset(glyph_table, 0xAA, sizeof glyph_table);  // whatever an earlier load left
        load_font();
        const auto* table = &glyph_table[0][0];
        for (std::size_t i = 0; i < 4096; ++i)
            ASSERT_EQ(table[i], i < bytes.size() ? bytes[i] : 0) << "byte " << i;
    }
}

// Whatever stands at the font's name that holds no glyphs, with nothing
// installed: the labels are drawn with the built-in copy of the shipped font.
// Each load runs in a child with a deadline, so that a load that blocks fails
// instead of hanging.
TEST_F(FontFile, WithoutAReadableFileTheBuiltInCopyOfTheShippedFontIsUsed)
{
    const auto shipped = read_file(shipped_font);
    ASSERT_EQ(shipped.size(), 4096u);
    ASSERT_EQ(builtin_font_size, 4096u);
    const fs::path font = dir / "fnt" / "rf16.fnt";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"empty", [&] { write_font_file({}); }},
        {"a directory", [&] { fs::create_directories(font); }},
        {"a FIFO", [&] {
             fs::create_directory(dir / "fnt");
             ASSERT_EQ(mkfifo(font.c_str(), 0644), 0);
         }},
        {"a device", [&] {
             fs::create_directory(dir / "fnt");
             fs::create_symlink("/dev/zero", font);
         }},
        {"a dangling link", [&] {
             fs::create_directory(dir / "fnt");
             fs::create_symlink("nowhere.fnt", font);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "fnt");
        c.plant();
        const int status = run_in_child(false, [&] {
            std::memset(glyph_table, 0xAA, sizeof glyph_table);
            load_font();
            return std::memcmp(glyph_table, shipped.data(), 4096) == 0 && font_origin[0] == '\0'
                       ? 0
                       : 1;
        }, 5'000);
        EXPECT_NE(status, CHILD_HUNG) << "load_font still running after 5 s";
        EXPECT_EQ(status, 0) << "the glyphs are not the built-in copy";
    }
}

// The current directory's font first, then the installed one, then the built-in copy.
TEST_F(FontFile, LooksInTheCurrentDirectoryThenTheDataFolder)
{
    const std::vector<std::uint8_t> here(4096, 0x11), installed(4096, 0x22);
    write_font_file(installed, "installed");
    load_font();
    EXPECT_EQ(glyph_table[200][5], 0x22);
    EXPECT_EQ(fs::path(font_origin), dir / "installed" / "fnt" / "rf16.fnt");

    // A folder or an empty file here holds no glyphs: the installed font is read.
    fs::create_directories(dir / "fnt" / "rf16.fnt");
    load_font();
    EXPECT_EQ(glyph_table[200][5], 0x22);
    fs::remove(dir / "fnt" / "rf16.fnt");
    write_font_file({});
    load_font();
    EXPECT_EQ(glyph_table[200][5], 0x22);

    write_font_file(here);
    load_font();
    EXPECT_EQ(glyph_table[200][5], 0x11);
    EXPECT_STREQ(font_origin, "fnt/rf16.fnt");
}

// Text is drawn 8 pixels a glyph with no gap, so a letter that used its
// eighth column would touch the next one; the box-drawing characters with a
// stroke to the right must fill it, or their lines break between glyphs.
TEST(ShippedFont, LettersLeaveTheirEighthColumnBlankAndBoxLinesJoin)
{
    const auto font = read_file(shipped_font);
    ASSERT_EQ(font.size(), 4096u);
    auto rows = [&](int code) { return &font[std::size_t(code) * 16]; };
    struct Range {
        int first, last;
    };
    // Latin A-Z and a-z, Cyrillic А-п, р-я and Ё ё Є є Ї ї Ў ў.
    for (Range r : {Range{0x41, 0x5A}, Range{0x61, 0x7A}, Range{0x80, 0xAF}, Range{0xE0, 0xF7}})
        for (int c = r.first; c <= r.last; ++c)
            for (int row = 0; row < 16; ++row)
                EXPECT_EQ(rows(c)[row] & 1, 0) << "letter 0x" << std::hex << c << ", row " << std::dec << row;
    // Box drawing: └ ┴ ┬ ├ ─ ┼ ╞ ... ╪ and ┌ run right; │ ┤ ... ┐ and ┘ do not.
    for (int c = 0xB3; c <= 0xDA; ++c) {
        const bool runs_right = (c >= 0xC0 && c <= 0xD8) || c == 0xDA;
        bool joins = false, eighth = false;
        for (int row = 0; row < 16; ++row) {
            joins = joins || (rows(c)[row] & 3) == 3;
            eighth = eighth || (rows(c)[row] & 1) != 0;
        }
        if (runs_right)
            EXPECT_TRUE(joins) << "box character 0x" << std::hex << c << " stops short of the edge";
        else
            EXPECT_FALSE(eighth) << "box character 0x" << std::hex << c << " reaches the edge";
    }
}

// The shipped font, as the program draws it: every glyph, and the letters of
// every text the program shows.
TEST_F(Font, ShippedFontDrawsEveryTextOfTheProgram)
{
    const fs::path old_dir = fs::current_path();
    fs::current_path(fs::path(LIFE_SOURCE_DIR) / "data");
    load_font();
    fs::current_path(old_dir);
    const auto shipped = read_file(shipped_font);
    ASSERT_EQ(shipped.size(), 4096u);
    ASSERT_EQ(std::memcmp(glyph_table, shipped.data(), 4096), 0);

    // All 256 glyphs in a 32 x 8 table: only the NUL and the space are blank,
    // and glyph 255, the corner mark, keeps to the ten rows that show.
    for (int c = 0; c < 256; ++c)
        draw_glyph(static_cast<std::uint8_t>(c), static_cast<std::int16_t>(8 * (c % 32)),
                   static_cast<std::int16_t>(16 * (c / 32)));
    for (int c = 0; c < 256; ++c) {
        const Rect box{8 * (c % 32), 16 * (c / 32), 8 * (c % 32) + 7, 16 * (c / 32) + 15};
        const int inked = count_colour(box, 0);
        if (c == 0 || c == ' ')
            EXPECT_EQ(inked, 0) << "glyph " << c;
        else
            EXPECT_GT(inked, 0) << "glyph " << c;
    }
    EXPECT_EQ(count_colour({248, 112 + 10, 255, 127}, 0), 0) << "glyph 255 below row 9";

    // Code page 866 order: Cyrillic letters that look like Latin ones share their glyphs.
    const char* pairs[][2] = {{"А"_cp866, "A"}, {"В"_cp866, "B"}, {"О"_cp866, "O"},
                              {"Т"_cp866, "T"}, {"о"_cp866, "o"}, {"р"_cp866, "p"},
                              {"с"_cp866, "c"}, {"е"_cp866, "e"}};
    for (auto& p : pairs)
        EXPECT_EQ(std::memcmp(glyph_table[std::uint8_t(p[0][0])], glyph_table[std::uint8_t(p[1][0])],
                              16),
                  0)
            << p[1];

    const char* texts[] = {
        "Запуск"_cp866, "Масштаб"_cp866, "Сохранить"_cp866, "Загрузить"_cp866,
        "Очистить"_cp866, "Помощь"_cp866, "Выход"_cp866, "Две Рассы"_cp866, "Turbo"_cp866,
        "Отмена"_cp866, "Поле  1"_cp866, "Поле  2"_cp866, "Поле  3"_cp866, "Поле  4"_cp866,
        "Поле  5"_cp866, "Поле  6"_cp866, "Поле  7"_cp866, "Поле  8"_cp866, "Поле  9"_cp866,
        "Поле 10"_cp866, "Отменить"_cp866, "Игра на две рассы."_cp866,
        "Нажмите правую кнопку мыши..."_cp866, "STOP IT !!!"_cp866};
    for (const char* text : texts) {
        setfillstyle(SOLID_FILL, 15);
        bar(0, 300, 639, 315);
        draw_text(text, 0, 300);
        for (std::size_t i = 0; i < std::strlen(text); ++i) {
            const int inked = count_colour({int(8 * i), 300, int(8 * i) + 7, 315}, 0);
            if (text[i] == ' ')
                EXPECT_EQ(inked, 0);
            else
                EXPECT_GT(inked, 0) << "character " << i << " of a text, byte "
                                    << int(std::uint8_t(text[i]));
        }
    }
}
