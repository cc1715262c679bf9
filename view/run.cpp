// The view's grid and its differential redraw.
#include "view/run.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "life/field.h"
#include "life/planes.h"
#include "platform/screen.h"
#include "ui/check.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"

namespace {
static_assert(std::endian::native == std::endian::little, "pixel x + b is byte b of a load");

// Fills the d x d interior of the square whose grid corner is (sx, sy) in
// colour, straight into screen memory, as draw_cell's bar would. The grid
// lines round it keep their pixels: at 1:1 a row is two bytes and one, at
// 2:1 it is blended into the word that also holds the line to its right.
void fill_square(int sx, int sy, int d, std::uint8_t colour)
{
    std::uint8_t* row = &screen_pixels[sy + 1][sx + 1];
    if (d == 3) {
        // Two bytes and one: stores alone, with no load of the pixels round them.
        const auto pair = static_cast<std::uint16_t>(0x0101u * colour);
        for (int r = 0; r < 3; ++r, row += SCREEN_WIDTH) {
            std::memcpy(row, &pair, sizeof pair);
            row[2] = colour;
        }
    } else if (d == 7) {
        const std::uint64_t fill = 0x01010101010101u * colour;
        for (int r = 0; r < 7; ++r, row += SCREEN_WIDTH) {
            std::uint64_t w;
            std::memcpy(&w, row, sizeof w);
            w = (w & 0xFF00000000000000u) | fill;
            std::memcpy(row, &w, sizeof w);
        }
    } else {
        for (int r = 0; r < d; ++r, row += SCREEN_WIDTH)
            std::memset(row, colour, static_cast<std::size_t>(d));
    }
}
}  // namespace

void draw_grid()
{
    const int pitch = pitch_for_zoom(zoom);
    if (pitch == 0)
        CHECK(0);
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM);
    setcolor(COLOUR_BLACK);
    static_assert(VIEW_RIGHT - VIEW_LEFT == VIEW_BOTTOM - VIEW_TOP, "the view is square");
    for (int k = 0; k <= VIEW_SIDE; k += pitch) {
        const auto x = static_cast<std::int16_t>(VIEW_LEFT + k);
        const auto y = static_cast<std::int16_t>(VIEW_TOP + k);
        line(x, VIEW_TOP, x, VIEW_BOTTOM);
        line(VIEW_LEFT, y, VIEW_RIGHT, y);
    }
}

void draw_field()
{
    const int pitch = pitch_for_zoom(zoom);
    if (pitch == 0)
        CHECK(0);
    const int visible = VIEW_SIDE / pitch;
    // The differing cells as a plane: cells that agree with shown cost
    // nothing each. They are visited in index order; the squares never
    // overlap, so only the fill style left at the end depends on the order,
    // and it is taken from the square last in the rule's order, column by
    // visible column, row by visible row.
    static Plane differing;
    differing_cells(field, shown, differing);
    // A table, not tests: which colour comes next is anyone's guess.
    static constexpr std::uint8_t COLOUR_OF[3] = {cell_colour(EMPTY), cell_colour(RED), cell_colour(GREEN)};
    bool painted = false;
    int last_place = -1;  // visible column * 128 + visible row of the last square in the rule's order
    std::uint8_t last_colour = COLOUR_WHITE;
    for (int w = 0; w < CELL_WORDS; ++w) {
        std::uint64_t bits = differing[FIRST_WORD + w];
        for (; bits != 0; bits &= bits - 1) {
            const int k = 64 * w + std::countr_zero(bits);
            const std::uint8_t value = field[k];
            if (value > GREEN)
                continue;  // a byte of no colour keeps its picture
            // Its visible column and row: (x - view_x) mod 100, (y - view_y) mod 100.
            const int x = k / FIELD_SIDE, y = k - x * FIELD_SIDE;
            int i = x - view_x, j = y - view_y;
            i += i < 0 ? FIELD_SIDE : 0;
            j += j < 0 ? FIELD_SIDE : 0;
            if (i >= visible || j >= visible)
                continue;
            const std::uint8_t colour = COLOUR_OF[value];
            if (!painted)
                setfillstyle(SOLID_FILL, colour);  // the first drawing needs the screen open
            painted = true;
            const int place = i * 128 + j;
            last_colour = place > last_place ? colour : last_colour;
            last_place = place > last_place ? place : last_place;
            fill_square(VIEW_LEFT + i * pitch, VIEW_TOP + j * pitch, pitch - 1, colour);
        }
    }
    if (painted) {
        // As after the last draw_cell: the fill in the last square's colour.
        setfillstyle(SOLID_FILL, last_colour);
        // The view as written: a present looks which of its parts changed.
        screen_touch(VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM);
    }
}
