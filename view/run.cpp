// The view's grid and its differential redraw.
#include "view/run.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "life/field.h"
#include "ui/check.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"

namespace {
static_assert(std::endian::native == std::endian::little, "cell k + b is byte b of a load");

// The cells from index k on where field and shown differ, eight at a time:
// byte b of the result is non-zero when cell k + b differs.
std::uint64_t differences(int k)
{
    std::uint64_t a, b;
    std::memcpy(&a, field + k, sizeof a);
    std::memcpy(&b, shown + k, sizeof b);
    return a ^ b;
}

// Paints the square at (sx, sy) in its cell's colour when cell k differs
// from shown: white for EMPTY, red for RED, green for GREEN. A cell holding
// anything else keeps its picture.
void repaint(int k, std::int16_t sx, std::int16_t sy)
{
    const std::uint8_t value = field[k];
    if (value != shown[k] && value <= GREEN)
        draw_cell(sx, sy, cell_colour(value));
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
    for (int i = 0; i < visible; ++i) {
        const int column = (i + view_x) % FIELD_SIDE;
        const auto sx = static_cast<std::int16_t>(VIEW_LEFT + i * pitch);
        // The visible rows of a column are at most two contiguous stretches
        // (the view may wrap past row 99). Within one, cells that agree with
        // shown paint nothing: they are skipped eight at a time, and only the
        // differing cells of a group are visited, in order.
        int j = 0;
        while (j < visible) {
            const int row = (j + view_y) % FIELD_SIDE;
            const int stretch_end = j + std::min(visible - j, FIELD_SIDE - row);
            const int base = cell_index(column, row) - j;  // cell index of visible row j
            for (; j + 8 <= stretch_end; j += 8)
                for (std::uint64_t d = differences(base + j); d != 0;) {
                    // The lowest set bit's byte is the first differing cell left.
                    const int b = std::countr_zero(d) / 8;
                    d &= ~(std::uint64_t{0xFF} << (8 * b));
                    repaint(base + j + b, sx, static_cast<std::int16_t>(VIEW_TOP + (j + b) * pitch));
                }
            for (; j < stretch_end; ++j)
                repaint(base + j, sx, static_cast<std::int16_t>(VIEW_TOP + j * pitch));
        }
    }
}
