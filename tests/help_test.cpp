// The Help command: the text of the two pages, and the pages as the user
// meets them through the control panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/dialog_session.h"
#include "dialogs/help.h"
#include "words/cp866.h"
#include "ui/font.h"
#include "words/words.h"

using namespace session;

namespace {
const char* const* const help_lines = words_ru.screen.help_lines;
const char* const help_prompt = words_ru.screen.help_prompt;

std::string trimmed(const char* line)
{
    std::string s(line);
    // For a line of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // line goes and the result is empty. Other characters, the tab included, are kept.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(HelpText, LinesHaveTheirLengthsAndTheRulesStandAsWritten)
{
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(std::strlen(help_lines[i]), i == 7 ? 41u : 48u) << "line " << i;
    EXPECT_EQ(help_lines[7][0], '\t');

    const char* const rules[] = {
        "                 Рулесы."_cp866,
        "Правил не много и они давольно просты. Вот они:"_cp866,
        ""_cp866,
        "1. Выживание. Выживает  клетка,  имеющая  вокруг"_cp866,
        "\t  себя 2 или 3 другие клетки."_cp866,
        "2. Гибель. Гибнет клетка, у  которой меньше двух"_cp866,
        "   или больше трех соседних клеток."_cp866,
        "3. Рождение. На пустом  месте рождается  клетка,"_cp866,
        "   если вокруг пустой клетки 3 `живых`."_cp866,
        ""_cp866,
        "Это что  касается игры в  одну рассу. Ну а в две"_cp866,
        "поэксперементируйте! Я так уже не помню :)"_cp866,
        ""_cp866,
    };
    for (int i = 3; i <= 15; ++i)
        EXPECT_EQ(trimmed(help_lines[i]), rules[i - 3]) << "line " << i;

    // Five paragraphs of notes on the second page, blank lines between them.
    for (int i : {2, 22, 24, 27, 30})
        EXPECT_EQ(trimmed(help_lines[i]), "") << "line " << i;
    for (int i : {0, 1, 16, 17, 18, 19, 20, 21, 23, 25, 26, 28, 29, 31})
        EXPECT_NE(trimmed(help_lines[i]), "") << "line " << i;
    EXPECT_NE(std::string(help_lines[0]).find("Конвеем"_cp866), std::string::npos)
        << "the first line credits the game's inventor";
    EXPECT_STREQ(help_prompt, "Нажмите правую кнопку мыши..."_cp866);
}

TEST(HelpText, EveryCharacterHasAGlyph)
{
    load_font();
    std::vector<const char*> texts;
    for (const Words* w : LANGUAGES) {
        texts.insert(texts.end(), w->screen.help_lines, w->screen.help_lines + 32);
        texts.push_back(w->screen.help_prompt);
    }
    for (const char* t : texts)
        for (const char* c = t; *c; ++c) {
            if (*c == ' ')
                continue;
            // Where char is signed, Cyrillic bytes are negative; the cast maps them to 128 to 255
            // before they index glyph_table.
            const auto code = static_cast<std::uint8_t>(*c);
            int ink = 0;
            for (std::uint8_t row : glyph_table[code])
                ink += row != 0;
            EXPECT_GT(ink, 0) << "byte " << int(code) << " in \"" << t << "\"";
        }
}

// The box as a page should look: white, the sixteen lines from (41, 41) and
// the prompt at (41, 329), drawn straight from the glyph table.
std::vector<std::uint8_t> expected_page(int page)
{
    // 0xFF marks pixels no glyph has touched. Those inside the box turn white at the end; those
    // outside keep the mark, and box_shows does not look at them.
    std::vector<std::uint8_t> box(SCREEN_HEIGHT * SCREEN_WIDTH, 0xFF);
    auto put_text = [&](const char* text, int x0, int y0) {
        for (int i = 0; text[i]; ++i)
            for (int r = 0; r < 16; ++r)
                for (int k = 0; k < 8; ++k)
                    if (glyph_table[static_cast<std::uint8_t>(text[i])][r] & (0x80 >> k))
                        box[(y0 + r) * SCREEN_WIDTH + x0 + 8 * i + k] = 0;
    };
    for (int j = 0; j < 16; ++j)
        put_text(help_lines[16 * page + j], DIALOG_LEFT, DIALOG_TOP + 16 * j);
    put_text(help_prompt, 41, 329);
    for (int y = DIALOG_TOP; y <= DIALOG_BOTTOM; ++y)
        for (int x = DIALOG_LEFT; x <= DIALOG_RIGHT; ++x)
            if (box[y * SCREEN_WIDTH + x] == 0xFF)
                box[y * SCREEN_WIDTH + x] = COLOUR_WHITE;
    return box;
}

::testing::AssertionResult box_shows(const std::vector<std::uint8_t>& picture, int page)
{
    const auto want = expected_page(page);
    for (int y = DIALOG_TOP; y <= DIALOG_BOTTOM; ++y)
        for (int x = DIALOG_LEFT; x <= DIALOG_RIGHT; ++x)
            if (picture[y * SCREEN_WIDTH + x] != want[y * SCREEN_WIDTH + x])
                return ::testing::AssertionFailure()
                       << "page " << page << " differs at " << x << "," << y << ": "
                       << int(picture[y * SCREEN_WIDTH + x]) << " for "
                       << int(want[y * SCREEN_WIDTH + x]);
    return ::testing::AssertionSuccess();
}

std::vector<std::uint8_t> screen_now()
{
    // This is a copy, row by row, so a page recorded during the session can still be compared
    // after the screen has changed.
    return {&screen_pixels[0][0], &screen_pixels[0][0] + SCREEN_HEIGHT * SCREEN_WIDTH};
}

class HelpPages : public InTempDir {};

// Each page stays until a right press made while it is shown; the left button
// does nothing on either page; the view comes back with every live cell.
TEST_F(HelpPages, EachPageEndsAtItsOwnRightClick)
{
    const Point cell{cell_px(10) - 1, cell_px(10) - 1};
    // Clear keeps the old field as the reference picture; painting cell
    // (10, 10) again makes it live in both, so only an emptied reference
    // gets it repainted after the pages.
    click(CLEAR_BUTTON, "Очистить");
    click(cell, "cell 10,10 again");

    std::vector<std::vector<std::uint8_t>> seen;
    // The copy is taken when the session reaches this reading, not when the script is built, so
    // seen must outlive run_session.
    auto look = [&](Point p) { at_reading(p, 0, [&] { seen.push_back(screen_now()); }); };
    click(HELP_BUTTON, "Помощь");
    look(HELP_BUTTON);
    click({100, 100}, "left on page 1");
    click({300, 200}, "left on page 1");
    look({300, 200});
    // This press ends page 1 and stays down for a while. The third picture, taken after the
    // release, must show page 2, so a button still down from page 1 must not count as a press on
    // page 2.
    headless_add(hold(300, 200, BUTTON_RIGHT, 6, "right press held on page 1"));
    headless_add(hold(300, 200, 0, 3, "released"));
    look({300, 200});
    click({100, 100}, "left on page 2");
    headless_add(hold(100, 100, BUTTON_RIGHT, 2, "right press on page 2"));
    headless_add(hold(100, 100, 0, 3, "released"));
    click(EXIT_BUTTON, "Выход");

    Field want{};
    // Every 13th cell starts live, 0 green, 13 red, 26 green and so on, so Clear has something to
    // remove. Cell (10, 10) is set as well, for the click after Clear to bring back.
    run_session([&] {
        for (int k = 0; k < FIELD_CELLS; k += 13)
            field[k] = k % 2 ? RED : GREEN;
        field[cell_index(10, 10)] = RED;
    });
    for (int k = 0; k < FIELD_CELLS; ++k)
        want[k] = k == cell_index(10, 10) ? RED : EMPTY;

    // An ASSERT, because the checks below index seen[0] to seen[2].
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(box_shows(seen[0], 0));
    EXPECT_TRUE(box_shows(seen[1], 0)) << "left presses leave the first page";
    EXPECT_TRUE(box_shows(seen[2], 1)) << "the press that ended the first page ends no other";
    EXPECT_TRUE(std::equal(std::begin(field), std::end(field), std::begin(want)))
        << "left presses on the pages edit no cell";
    // Even cell (10, 10), red in field, must be EMPTY in shown: this is the emptied reference
    // described above, which makes that cell get drawn again.
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(shown[k], EMPTY) << k;
    EXPECT_TRUE(view_shows_field());
}
}  // namespace
