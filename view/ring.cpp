// Painting one square of the view.
#include "view/ring.h"

#include "ui/check.h"
#include "ui/graphics.h"
#include "view/geometry.h"

void draw_cell(std::int16_t x, std::int16_t y, std::int16_t colour)
{
    setfillstyle(SOLID_FILL, colour);
    int d = 0;  // the interior's last offset: the pitch less the grid line
    switch (zoom) {
    case 1: d = 3; break;
    case 2: d = 7; break;
    case 5: d = 19; break;
    case 10: d = 39; break;
    default: CHECK(0);
    }
    bar(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1),
        static_cast<std::int16_t>(x + d), static_cast<std::int16_t>(y + d));
}
