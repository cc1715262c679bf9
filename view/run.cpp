// The view's grid and its differential redraw.
#include "view/run.h"

#include <algorithm>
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

// Rows [from, to) of a column as a 100-bit mask (rows 0..63 in low).
void rows_between(int from, int to, std::uint64_t& low, std::uint64_t& high)
{
    auto below = [](int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
    low = below(std::min(to, 64)) & ~below(std::min(from, 64));
    high = below(std::max(to - 64, 0)) & ~below(std::max(from - 64, 0));
}

// One visible column's repaint, painting what draw_cell would have painted.
struct ColumnPainter {
    int column;       // field column
    int sx;           // grid corner x of its squares
    int pitch;
    bool painted = false;  // anything painted so far, in any column
    std::uint8_t last_colour = COLOUR_WHITE;

    // Paints the differing rows among [from, to), whose visible rows are
    // row + shift, in order.
    void paint_rows(std::uint64_t low, std::uint64_t high, int from, int to, int shift)
    {
        std::uint64_t in_low, in_high;
        rows_between(from, to, in_low, in_high);
        low &= in_low;
        high &= in_high;
        for (; low != 0; low &= low - 1)
            paint(std::countr_zero(low), shift);
        for (; high != 0; high &= high - 1)
            paint(64 + std::countr_zero(high), shift);
    }

    void paint(int row, int shift)
    {
        // A table, not tests: which colour comes next is anyone's guess.
        static constexpr std::uint8_t COLOUR_OF[3] = {cell_colour(EMPTY), cell_colour(RED), cell_colour(GREEN)};
        const std::uint8_t value = field[column * FIELD_SIDE + row];
        if (value > GREEN)
            return;  // a byte of no colour keeps its picture
        const std::uint8_t colour = COLOUR_OF[value];
        if (!painted)
            setfillstyle(SOLID_FILL, colour);  // the first drawing needs the screen open
        painted = true;
        last_colour = colour;
        const int sy = VIEW_TOP + (row + shift) * pitch;
        fill_square(sx, sy, pitch - 1, colour);
    }
};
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
    // A visible column's rows are field rows view_y onwards, then, if the
    // view wraps past row 99, rows 0 onwards. Its differing rows come as a
    // bit mask, so cells that agree with shown cost nothing each.
    const int first_part_end = std::min(FIELD_SIDE, view_y + visible);
    const int second_part_end = view_y + visible - FIELD_SIDE;  // > 0 when the view wraps
    static Plane differing;
    differing_cells(field, shown, differing);
    // The field columns holding a differing cell (bit x of the pair), from
    // the words of the plane that are not 0: a still field costs one look
    // at each word.
    std::uint64_t touched[2] = {0, 0};
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        if (differing[w] != 0) {
            const int first = (w - FIRST_WORD) * 64 / FIELD_SIDE, last = ((w - FIRST_WORD) * 64 + 63) / FIELD_SIDE;
            for (int x = first; x <= last && x < FIELD_SIDE; ++x)
                touched[x / 64] |= std::uint64_t{1} << (x % 64);
        }
    if ((touched[0] | touched[1]) == 0)
        return;
    ColumnPainter painter{};
    painter.pitch = pitch;
    for (int i = 0; i < visible; ++i) {
        painter.column = (i + view_x) % FIELD_SIDE;
        if (((touched[painter.column / 64] >> (painter.column % 64)) & 1) == 0)
            continue;
        painter.sx = VIEW_LEFT + i * pitch;
        std::uint64_t low, high;
        column_of(differing, painter.column, low, high);
        if ((low | high) == 0)
            continue;
        painter.paint_rows(low, high, view_y, first_part_end, -view_y);
        if (second_part_end > 0)
            painter.paint_rows(low, high, 0, second_part_end, FIELD_SIDE - view_y);
    }
    if (painter.painted) {
        // As after the last draw_cell: the fill in the last square's colour.
        setfillstyle(SOLID_FILL, painter.last_colour);
        // The view as written: a present looks which of its parts changed.
        screen_touch(VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM);
    }
}
