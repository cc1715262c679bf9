// The program's words in each language: the Russian start screen as it has
// always been, every label inside its button's face and every help line
// inside the view's box, in the program's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/control_loop.h"
#include "app/startup.h"
#include "config/options.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "png_decode.h"
#include "tests/dialog_session.h"
#include "tests/screen_check.h"
#include "tests/scripted_mouse.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "words/words.h"

namespace {
using Picture = std::vector<std::uint8_t>;  // a screen's colour indices, row by row

// FNV-1a over a screen's pixels, row by row.
std::uint64_t digest(const Picture& pixels)
{
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t p : pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

Picture screen_now() { return Picture(&screen_pixels[0][0], &screen_pixels[0][0] + SCREEN_WIDTH * SCREEN_HEIGHT); }

// A screenshot of tests/data/ read back as colour indices; empty when it is
// not a whole screen in the palette's colours.
Picture picture_of(const char* name)
{
    const Decoded d = decode(std::string(LIFE_SOURCE_DIR "/tests/data/") + name);
    if (!d.ok || d.width != SCREEN_WIDTH || d.height != SCREEN_HEIGHT)
        return {};
    Picture pixels;
    for (std::size_t p = 0; p + 2 < d.rgb.size(); p += 3) {
        const std::uint32_t rgb = std::uint32_t{d.rgb[p]} << 16 | std::uint32_t{d.rgb[p + 1]} << 8 | d.rgb[p + 2];
        const auto* c = std::find(std::begin(screen_palette), std::end(screen_palette), rgb);
        if (c == std::end(screen_palette))
            return {};
        pixels.push_back(static_cast<std::uint8_t>(c - std::begin(screen_palette)));
    }
    return pixels;
}

// The same picture, or where it first differs and how many pixels do.
::testing::AssertionResult same_picture(const Picture& got, const Picture& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " pixels for " << want.size();
    std::size_t first = got.size(), differing = 0;
    for (std::size_t p = 0; p < got.size(); ++p)
        if (got[p] != want[p]) {
            first = std::min(first, p);
            ++differing;
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first % SCREEN_WIDTH
                                         << "," << first / SCREEN_WIDTH << ": colour " << int(got[first])
                                         << " for " << int(want[first]);
}

class Languages : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
    void TearDown() override { language_set(LANGUAGE_RU); }
    // The start screen of the whole program in language l, as the user first
    // sees it; the session then ends through Exit.
    static void start_screen(Language l)
    {
        language_set(l);
        Snapshot seen;
        at_reading({300, 460}, 0, [&] { seen = take_snapshot(); });
        click(EXIT_BUTTON, "Exit");
        start_up();
        control_loop();
        shut_down();
        std::memcpy(screen_pixels, seen.pixels.data(), sizeof screen_pixels);
    }
};

struct PanelButton {
    const char* name;
    std::int16_t top;
};
constexpr PanelButton PANEL[] = {
    {"run", RUN_BUTTON_TOP},   {"zoom", ZOOM_BUTTON_TOP},           {"save", SAVE_BUTTON_TOP},
    {"load", LOAD_BUTTON_TOP}, {"clear", CLEAR_BUTTON_TOP},         {"help", HELP_BUTTON_TOP},
    {"exit", EXIT_BUTTON_TOP}, {"two races", TWO_RACES_BUTTON_TOP}, {"turbo", TURBO_BUTTON_TOP},
};

// The label's ink, black pixels, lies on the face inside the two-pixel bevel
// of the button at (left, top), and there is some; nothing black lies right
// of the button on the label's rows.
::testing::AssertionResult label_on_face(std::int16_t left, std::int16_t top)
{
    const Rect face{left + 2, top + 2, left + 122, top + 20};
    int ink = 0;
    for (int y = top - 1; y <= top + 23; ++y)
        for (int x = left; x < SCREEN_WIDTH; ++x)
            if (screen_pixels[y][x] == COLOUR_BLACK) {
                if (!face.holds(x, y))
                    return ::testing::AssertionFailure() << "ink off the face at " << x << "," << y;
                ++ink;
            }
    if (ink == 0)
        return ::testing::AssertionFailure() << "no label";
    return ::testing::AssertionSuccess();
}
}  // namespace

// The picture of tests/data/start_screen_ru.png, the screenshot whose digest
// the start screen has always had.
TEST_F(Languages, RussianStartScreenIsAsItHasAlwaysBeen)
{
    const Picture want = picture_of("start_screen_ru.png");
    ASSERT_EQ(digest(want), 0xe36c80998c1134b7ull) << "the screenshot is not the one of old";
    start_screen(LANGUAGE_RU);
    EXPECT_TRUE(same_picture(screen_now(), want));
    EXPECT_EQ(digest(screen_now()), 0xe36c80998c1134b7ull);
}

// The panel as each language draws it: nine labels, each on its face.
TEST_F(Languages, PanelLabelsSitOnTheirFaces)
{
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        start_screen(static_cast<Language>(l));
        for (const PanelButton& b : PANEL)
            EXPECT_TRUE(label_on_face(PANEL_LEFT, b.top)) << LANGUAGES[l]->code << " " << b.name;
    }
    start_screen(LANGUAGE_EN);
    Snapshot en = take_snapshot();
    start_screen(LANGUAGE_RU);
    EXPECT_NE(std::memcmp(en.pixels.data(), screen_pixels, sizeof screen_pixels), 0)
        << "the English panel differs from the Russian";
    EXPECT_EQ(changed_outside(en, Rect{PANEL_LEFT, 0, PANEL_RIGHT, SCREEN_HEIGHT - 1}), "")
        << "outside the panel the two start screens are the same";
}

// Every button label of each language, raised and pressed (the label moves
// two pixels right), stays on its face.
TEST_F(Languages, EveryButtonLabelFitsItsFace)
{
    start_up();
    load_font();
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        const ScreenWords& w = LANGUAGES[l]->screen;
        std::vector<const char*> labels = {w.run,   w.zoom, w.save,      w.load,  w.clear,
                                           w.help,  w.exit, w.two_races, w.turbo, w.slot_cancel,
                                           w.zoom_cancel};
        labels.insert(labels.end(), w.slot_labels, w.slot_labels + 10);
        for (const char* label : labels)
            for (bool pressed : {false, true}) {
                setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
                bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
                Button b;
                button_create(b, label, DIALOG_COLUMN, 200);
                if (pressed)
                    button_draw_down(b);
                EXPECT_TRUE(label_on_face(DIALOG_COLUMN, 200))
                    << LANGUAGES[l]->code << " \"" << label << "\"" << (pressed ? " pressed" : "");
                button_destroy(b);
            }
    }
    shut_down();
}

// The key page's lines and prompt of each language fit the box's width.
TEST_F(Languages, KeyPageLinesFitTheBox)
{
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        const ScreenWords& w = LANGUAGES[l]->screen;
        for (const char* line : w.key_page_lines)
            EXPECT_LE(std::strlen(line), 48u) << LANGUAGES[l]->code << " \"" << line << "\"";
        EXPECT_LE(std::strlen(w.key_page_prompt), 48u) << LANGUAGES[l]->code;
    }
}

// Both help pages of each language as Help shows them: the lines of their
// length, every character with a glyph, all the ink inside the box.
TEST_F(Languages, HelpPagesStayInsideTheBox)
{
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        const ScreenWords& w = LANGUAGES[l]->screen;
        const char* code = LANGUAGES[l]->code;
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(std::strlen(w.help_lines[i]), i == 7 ? 41u : 48u) << code << " line " << i;
        EXPECT_EQ(w.help_lines[7][0], '\t') << code;

        headless_reset();
        language_set(static_cast<Language>(l));
        std::vector<Snapshot> pages;
        click(HELP_BUTTON, "Help");
        for (int page = 0; page < 2; ++page) {
            at_reading({300, 200}, 0, [&] { pages.push_back(take_snapshot()); });
            headless_add(hold(300, 200, BUTTON_RIGHT, 2, "right press"));
            headless_add(hold(300, 200, 0, 2, "released"));
        }
        click(EXIT_BUTTON, "Exit");
        start_up();
        control_loop();
        shut_down();
        ASSERT_EQ(pages.size(), 2u) << code;

        load_font();
        for (int page = 0; page < 2; ++page) {
            std::memcpy(screen_pixels, pages[page].pixels.data(), sizeof screen_pixels);
            const Rect box{DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM};
            int ink = 0;
            for (int y = VIEW_TOP; y <= VIEW_BOTTOM; ++y)
                for (int x = VIEW_LEFT; x <= VIEW_RIGHT; ++x)
                    if (box.holds(x, y))
                        ink += screen_pixels[y][x] == COLOUR_BLACK;
                    else
                        ASSERT_EQ(screen_pixels[y][x], COLOUR_BLACK)
                            << code << " page " << page << ": the frame at " << x << "," << y;
            // Each line's ink: on its 16 rows, as much as its glyphs hold.
            for (int j = 0; j < 17; ++j) {
                const char* line = j < 16 ? w.help_lines[16 * page + j] : w.help_prompt;
                const int top = DIALOG_TOP + 16 * (j < 16 ? j : 18);
                int want = 0, got = 0;
                for (const char* c = line; *c; ++c)
                    for (std::uint8_t row : glyph_table[static_cast<std::uint8_t>(*c)])
                        want += __builtin_popcount(row);
                for (int y = top; y < top + 16; ++y)
                    for (int x = DIALOG_LEFT; x <= DIALOG_RIGHT; ++x)
                        got += screen_pixels[y][x] == COLOUR_BLACK;
                EXPECT_EQ(got, want) << code << " page " << page << " line " << j;
                ink -= got;
            }
            EXPECT_EQ(ink, 0) << code << " page " << page << ": ink outside the lines";
        }
    }
}

using session::InTempDir;
using session::run_session;

namespace {
bool has_cyrillic(const std::string& s)
{
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if ((s[i] == '\xD0' || s[i] == '\xD1') && (s[i + 1] & 0xC0) == 0x80)
            return true;
    return false;
}

// Words of the other language that give a mixed line away.
bool has_english_words(const std::string& s)
{
    for (const char* w : {" the ", " is ", "not ", "expected", "cells", "found", "cannot"})
        if (s.find(w) != std::string::npos)
            return true;
    return false;
}

// The printf conversions of a format, in order: "%s %d %lld".
std::string conversions(const char* format)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const char* end = p + 1;
        while (*end && !std::strchr("sdiucxXpf", *end))
            ++end;
        out.append(p, end + 1);
        out += ' ';
        p = end;
    }
    return out;
}

// The texts of a record of nothing but text pointers, one by one.
template <typename Record>
std::vector<const char*> texts_of(const Record& r)
{
    static_assert(sizeof(Record) % sizeof(const char*) == 0);
    std::vector<const char*> out(sizeof(Record) / sizeof(const char*));
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}
}  // namespace

// Every message of every language has the conversions the Russian one has:
// the code hands each the same arguments.
TEST(MessageWords, EveryLanguageFormatsWithTheSameConversions)
{
    for (int l = 1; l < LANGUAGE_COUNT; ++l) {
        auto check = [&](const auto& ru, const auto& other, const char* part) {
            std::vector<const char*> a = texts_of(ru), b = texts_of(other);
            for (std::size_t i = 0; i < a.size(); ++i) {
                ASSERT_NE(b[i], nullptr) << LANGUAGES[l]->code << " " << part << " text " << i;
                EXPECT_EQ(conversions(a[i]), conversions(b[i]))
                    << LANGUAGES[l]->code << " " << part << " text " << i << ": " << b[i];
            }
        };
        check(words_ru.say, LANGUAGES[l]->say, "message");
        check(words_ru.errors, LANGUAGES[l]->errors, "error");
        check(words_ru.options, LANGUAGES[l]->options, "option");
        check(words_ru.patterns, LANGUAGES[l]->patterns, "pattern");
    }
}

class Messages : public InTempDir {
protected:
    void TearDown() override
    {
        language_set(LANGUAGE_RU);
        InTempDir::TearDown();
    }
};

// The failures a user meets first, each told in the language chosen: on
// standard error (with the pattern reader's details) and in the title.
TEST_F(Messages, EveryLineOfAFailureIsInTheLanguageChosen)
{
    std::string big = "x = 126, y = 97\n126o!\n";
    for (int l = 0; l < LANGUAGE_COUNT; ++l) {
        headless_reset();
        language_set(static_cast<Language>(l));
        const bool russian = l == LANGUAGE_RU;
        {
            std::FILE* f = std::fopen("gun.rle", "w");
            std::fputs(big.c_str(), f);
            std::fclose(f);
        }
        std::vector<std::string> titles;
        auto look = [&] { at_reading({560, 300}, 0, [&] { titles.push_back(headless_title()); }); };
        ScriptStep s = hold(560, 300, 0, 2, "drop");
        s.dropped_file = "gun.rle";
        headless_add(s);
        look();
        click(LOAD_BUTTON, "Load");
        click(dialog_button(0), "field 1, never saved");
        look();
        click(EXIT_BUTTON, "Exit");
        ::testing::internal::CaptureStderr();
        run_session();
        std::string err = ::testing::internal::GetCapturedStderr();

        char* usage = nullptr;
        std::size_t usage_size = 0;
        std::FILE* to = open_memstream(&usage, &usage_size);
        Options options;
        const char* args[] = {"life", "--bogus"};
        EXPECT_EQ(options_read(2, args, options, to, to), OPTIONS_BAD);
        std::fclose(to);
        err += usage;
        std::free(usage);

        std::vector<std::string> lines;
        for (std::size_t at = 0, end; at < err.size(); at = end + 1) {
            end = err.find('\n', at);
            end = end == std::string::npos ? err.size() : end;
            if (end > at)
                lines.push_back(err.substr(at, end - at));
        }
        lines.insert(lines.end(), titles.begin(), titles.end());
        ASSERT_EQ(titles.size(), 2u);
        ASSERT_GE(lines.size(), 5u) << err;
        EXPECT_NE(lines[0].find(russian ? "образец 126 × 97 клеток" : "the pattern is 126 x 97 cells"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find(russian ? "Не удалось загрузить поле 1: файла save0.dat нет"
                                        : "Field 1 was not loaded: there is no file save0.dat"),
                  std::string::npos)
            << lines[1];
        EXPECT_NE(lines[2].find(russian ? "неизвестный параметр «--bogus»" : "an unknown option \"--bogus\""),
                  std::string::npos)
            << lines[2];
        // The three messages and the two titles speak the language; no line
        // of the usage after them speaks the other.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const bool message = i < 3 || i >= lines.size() - 2;
            if (russian)
                EXPECT_TRUE((has_cyrillic(line) || !message) && !has_english_words(line)) << "ru: " << line;
            else
                EXPECT_FALSE(has_cyrillic(line)) << "en: " << line;
        }
    }
}
