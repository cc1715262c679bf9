// The mode switches and their marks beside the panel.
#include "app/modes.h"

#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "words/words.h"

std::uint8_t two_races = 0;
std::uint8_t turbo = 0;  // start-up switches it on

namespace {
// The red tick left of "Две Рассы" and the area cleared when the mode goes off.
constexpr std::int16_t TICK[] = {471, 170, 476, 189, 484, 164, 476, 183};
constexpr std::int16_t TICK_AREA_TOP = 163, TICK_AREA_BOTTOM = 195;
// The yellow zig-zag left of "Turbo" and its area. The two areas share the row
// y = 195, which neither picture uses.
constexpr std::int16_t ZIGZAG[] = {471, 220, 483, 209, 477, 209, 483, 196, 473, 211, 481, 209};
constexpr std::int16_t ZIGZAG_AREA_TOP = 195, ZIGZAG_AREA_BOTTOM = 221;

void clear_to_grey(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
{
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    bar(left, top, right, bottom);
}
}  // namespace

void toggle_two_races()
{
    if (two_races == 0) {
        two_races = 1;
        clear_to_grey(TITLE_LEFT, TITLE_TOP, TITLE_RIGHT, TITLE_BOTTOM);  // also wipes a run report
        draw_text(words().screen.two_races_title, TITLE_LEFT, TITLE_TOP);
        setcolor(COLOUR_RED);
        setfillstyle(SOLID_FILL, COLOUR_RED);
        fillpoly(4, TICK);
    } else {
        two_races = 0;
        clear_to_grey(TITLE_LEFT, TITLE_TOP, TITLE_RIGHT, TITLE_BOTTOM);
        bar(MARKS_LEFT, TICK_AREA_TOP, MARKS_RIGHT, TICK_AREA_BOTTOM);
    }
}

void draw_turbo_mark()
{
    if (turbo == 1) {
        setcolor(COLOUR_YELLOW);
        setfillstyle(SOLID_FILL, COLOUR_YELLOW);
        fillpoly(6, ZIGZAG);
    } else {
        clear_to_grey(MARKS_LEFT, ZIGZAG_AREA_TOP, MARKS_RIGHT, ZIGZAG_AREA_BOTTOM);
    }
}

void draw_corner_glyph()
{
    // Glyph 255 on its own: a mark of the font's, not a text.
    constexpr char mark[] = {static_cast<char>(255), '\0'};
    draw_text(mark, CORNER_GLYPH_X, CORNER_GLYPH_Y);
}
