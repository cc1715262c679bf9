// The view's grid and its differential redraw.
#include "view/run.h"

#include <cstdint>

#include "life/field.h"
#include "ui/check.h"
#include "ui/graphics.h"
#include "view/geometry.h"
#include "view/ring.h"

namespace {
constexpr std::int16_t VIEW_LEFT = 40;
constexpr std::int16_t VIEW_RIGHT = 440;  // also the bottom: the view is square
}  // namespace

void draw_grid()
{
    int pitch = 0;
    switch (zoom) {
    case 1: pitch = 4; break;
    case 2: pitch = 8; break;
    case 5: pitch = 20; break;
    case 10: pitch = 40; break;
    default: CHECK(0);
    }
    setfillstyle(SOLID_FILL, 15);
    bar(VIEW_LEFT, VIEW_LEFT, VIEW_RIGHT, VIEW_RIGHT);
    setcolor(0);
    for (int k = VIEW_LEFT; k <= VIEW_RIGHT; k += pitch) {
        auto at = static_cast<std::int16_t>(k);
        line(at, VIEW_LEFT, at, VIEW_RIGHT);
        line(VIEW_LEFT, at, VIEW_RIGHT, at);
    }
}

void draw_field()
{
    int pitch = 0;
    switch (zoom) {
    case 1: pitch = 4; break;
    case 2: pitch = 8; break;
    case 5: pitch = 20; break;
    case 10: pitch = 40; break;
    default: CHECK(0);
    }
    const int visible = 400 / pitch;
    for (int i = 0; i < visible; ++i) {
        const int column = (i + view_x) % FIELD_SIDE;
        const auto sx = static_cast<std::int16_t>(VIEW_LEFT + i * pitch);
        for (int j = 0; j < visible; ++j) {
            const int k = column * FIELD_SIDE + (j + view_y) % FIELD_SIDE;
            const auto sy = static_cast<std::int16_t>(VIEW_LEFT + j * pitch);
            // A cell holding anything but the three values keeps its picture.
            if (field[k] == EMPTY && shown[k] != EMPTY)
                draw_cell(sx, sy, 15);
            if (field[k] == RED && shown[k] != RED)
                draw_cell(sx, sy, 4);
            if (field[k] == GREEN && shown[k] != GREEN)
                draw_cell(sx, sy, 2);
        }
    }
}
