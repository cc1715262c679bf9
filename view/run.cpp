// The view's grid and its differential redraw.
#include "view/run.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "life/bit_field.h"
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

// Fills the d x d interior of a square, whose top left pixel is at row, in
// colour, straight into screen memory, as draw_cell's bar would. The grid
// lines round it keep their pixels: at 1:1 a row is two bytes and one, at
// 2:1 it is blended into the word that also holds the line to its right.
// D is d when known at compile time (1:1), 0 when it is not.
template <int D>
inline void fill_square(std::uint8_t* row, int d, std::uint8_t colour)
{
    if (D == 3 || d == 3) {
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

// A table, not tests: which colour comes next is anyone's guess.
constexpr std::uint8_t COLOUR_OF[3] = {cell_colour(EMPTY), cell_colour(RED), cell_colour(GREEN)};

// Where the cells to paint come from: the differing cells as a plane in
// index order and their bytes in field, or the changed cells and the cells
// themselves as column planes (a run that keeps the field in bits).
struct FromBytes {
    const std::uint64_t* differing;
    // Rows 0..63 (half 0) or 64..99 (half 1) of column x, bit y - 64 * half for row y.
    std::uint64_t bits(int x, int half) const { return bits_from(differing, x * FIELD_SIDE + 64 * half); }
    std::uint8_t value(int x, int y) const { return field[x * FIELD_SIDE + y]; }
};

struct FromColumns {
    const BitPlane* changed;
    const BitField* cells;
    std::uint64_t bits(int x, int half) const
    {
        return half == 0 ? changed->low[FIRST_COLUMN_SLOT + x] : changed->high[FIRST_COLUMN_SLOT + x];
    }
    std::uint8_t value(int x, int y) const
    {
        const int slot = FIRST_COLUMN_SLOT + x;
        const std::uint64_t red = y < 64 ? cells->red.low[slot] : cells->red.high[slot];
        const std::uint64_t green = y < 64 ? cells->green.low[slot] : cells->green.high[slot];
        const int bit = y & 63;
        return static_cast<std::uint8_t>(((red >> bit) & 1) | ((green >> bit) & 1) << 1);
    }
};

// Paints the squares of field column x: bits are the column's differing
// cells whose rows are in sight (bit y for row y, in 64-row halves from
// row `from`), row_offset each row's place below the top of the view's
// first square, column the top left pixel of its first square. Returns
// whether it painted any.
template <int D, class Cells>
bool paint_column(std::uint64_t bits, int from, const Cells& cells, int x, const std::int32_t* row_offset,
                  std::uint8_t* column, int d)
{
    bool painted = false;
    for (; bits != 0; bits &= bits - 1) {
        const int y = from + std::countr_zero(bits);
        const std::uint8_t value = cells.value(x, y);
        if (value > GREEN)
            continue;  // a byte of no colour keeps its picture
        painted = true;
        fill_square<D>(column + row_offset[y], d, COLOUR_OF[value]);
    }
    return painted;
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
    // The differing cells as a plane: cells that agree with shown cost
    // nothing each.
    static Plane differing;
    differing_cells(field, shown, differing);
    draw_differing_cells(differing);
}

namespace {
template <class Cells>
void draw_cells(const Cells& cells)
{
    const int pitch = pitch_for_zoom(zoom);
    if (pitch == 0)
        CHECK(0);
    const int visible = VIEW_SIDE / pitch;
    // The cells are visited field column by field column, each in index
    // order; the squares never overlap, so only the fill style left at the
    // end depends on the order, and it is taken from the square last in the
    // rule's order, column by visible column, row by visible row.
    std::uint64_t any = 0;
    for (int x = 0; x < FIELD_SIDE; ++x)
        any |= cells.bits(x, 0) | cells.bits(x, 1);
    if (any == 0)
        return;  // a still field: nothing to paint, nothing to look up
    // Each field row's place in the view (its visible row times the rows of
    // a square's pitch), and the rows in sight as a mask of the column's
    // bits: look-ups in place of a division and a wrap for every square.
    std::int32_t row_offset[FIELD_SIDE];
    std::uint64_t in_sight[2] = {0, 0};
    for (int y = 0; y < FIELD_SIDE; ++y) {
        const int j = y - view_y + (y < view_y ? FIELD_SIDE : 0);
        row_offset[y] = j * pitch * SCREEN_WIDTH;
        if (j < visible)
            in_sight[y / 64] |= std::uint64_t{1} << (y % 64);
    }
    // The visible column, and its field column, painted last: the redraw goes
    // column by column, left to right.
    int last_column = -1, last_x = 0;
    for (int x = 0; x < FIELD_SIDE; ++x) {
        int i = x - view_x;
        i += i < 0 ? FIELD_SIDE : 0;
        if (i >= visible)
            continue;
        // Rows 0..63 and 64..99 of the column.
        const std::uint64_t low = cells.bits(x, 0) & in_sight[0];
        const std::uint64_t high = cells.bits(x, 1) & in_sight[1];
        if ((low | high) == 0)
            continue;
        std::uint8_t* const column = &screen_pixels[VIEW_TOP + 1][VIEW_LEFT + i * pitch + 1];
        bool painted;
        if (pitch == 4) {
            painted = paint_column<3>(low, 0, cells, x, row_offset, column, 3);
            painted |= paint_column<3>(high, 64, cells, x, row_offset, column, 3);
        } else {
            painted = paint_column<0>(low, 0, cells, x, row_offset, column, pitch - 1);
            painted |= paint_column<0>(high, 64, cells, x, row_offset, column, pitch - 1);
        }
        if (painted && i > last_column) {
            last_column = i;
            last_x = x;
        }
    }
    if (last_column >= 0) {
        // As after the last draw_cell: the fill in the colour of the last
        // square, the one lowest in sight in the last visible column painted.
        // (Drawing needs the screen open: this also stops the program if it
        // is not.)
        const std::uint64_t halves[2] = {cells.bits(last_x, 0) & in_sight[0], cells.bits(last_x, 1) & in_sight[1]};
        std::uint8_t colour = COLOUR_WHITE;
        int lowest = -1;  // row_offset grows with the visible row
        for (int h = 0; h < 2; ++h)
            for (std::uint64_t bits = halves[h]; bits != 0; bits &= bits - 1) {
                const int y = 64 * h + std::countr_zero(bits);
                const std::uint8_t value = cells.value(last_x, y);
                if (value <= GREEN && row_offset[y] > lowest) {
                    lowest = row_offset[y];
                    colour = COLOUR_OF[value];
                }
            }
        setfillstyle(SOLID_FILL, colour);
        // The view as written: a present looks which of its parts changed.
        screen_touch(VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM);
    }
}
}  // namespace

void draw_differing_cells(const Plane differing) { draw_cells(FromBytes{differing}); }

void draw_changed_cells(const BitPlane& changed, const BitField& cells) { draw_cells(FromColumns{&changed, &cells}); }
