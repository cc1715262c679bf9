// The cells of a stroke.
#include "app/stroke.h"

#include <cstdlib>

#include "life/field.h"
#include "ui/layout.h"
#include "view/geometry.h"
#include "view/ring.h"

namespace {
// The square of the view under a screen coordinate, counted from the view's
// edge; below the edge it is negative (rounded down, not towards 0).
int square_of(int pixel, int edge, int pitch)
{
    int offset = pixel - edge;
    return offset >= 0 ? offset / pitch : -((-offset + pitch - 1) / pitch);
}

// Toggles the cell of the view's square (column, row) and paints it.
void toggle_square(int column, int row, int pitch, std::uint8_t race, std::int16_t race_colour)
{
    std::uint8_t& cell = field[cell_index((column + view_x) % FIELD_SIDE, (row + view_y) % FIELD_SIDE)];
    std::int16_t colour;
    if (cell == race) {
        cell = EMPTY;
        colour = cell_colour(EMPTY);
    } else {
        cell = race;
        colour = race_colour;
    }
    draw_cell(static_cast<std::int16_t>(VIEW_LEFT + column * pitch), static_cast<std::int16_t>(VIEW_TOP + row * pitch),
              colour);
}
}  // namespace

void stroke_toggle(MouseState& mouse, std::int16_t x, std::int16_t y, std::uint8_t race, std::int16_t race_colour)
{
    const int pitch = pitch_for_zoom(zoom);
    mouse_hide(mouse);
    toggle_square(square_of(x, VIEW_LEFT, pitch), square_of(y, VIEW_TOP, pitch), pitch, race, race_colour);
    mouse_show(mouse);
}

void stroke_between(MouseState& mouse, std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1,
                    std::uint8_t race, std::int16_t race_colour)
{
    const int pitch = pitch_for_zoom(zoom);
    const int side = VIEW_SIDE / pitch;
    int c = square_of(x0, VIEW_LEFT, pitch), r = square_of(y0, VIEW_TOP, pitch);
    const int c1 = square_of(x1, VIEW_LEFT, pitch), r1 = square_of(y1, VIEW_TOP, pitch);
    // Bresenham's line over the squares: one square per step along the
    // longer axis, so no square is visited twice and none is left out.
    const int dc = std::abs(c1 - c), dr = std::abs(r1 - r);
    const int sc = c < c1 ? 1 : -1, sr = r < r1 ? 1 : -1;
    int error = dc - dr;
    bool hidden = false;
    for (int steps = (dc > dr ? dc : dr) - 1; steps > 0; --steps) {
        const int twice = 2 * error;
        if (twice > -dr) {
            error -= dr;
            c += sc;
        }
        if (twice < dc) {
            error += dc;
            r += sr;
        }
        if (c < 0 || c >= side || r < 0 || r >= side)
            continue;
        if (!hidden) {
            mouse_hide(mouse);
            hidden = true;
        }
        toggle_square(c, r, pitch, race, race_colour);
    }
    if (hidden)
        mouse_show(mouse);
}
