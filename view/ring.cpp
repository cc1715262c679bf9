// Painting one square of the view.
#include "view/ring.h"

#include "ui/check.h"
#include "ui/graphics.h"
#include "view/geometry.h"

void draw_cell(std::int16_t x, std::int16_t y, std::int16_t colour)
{
    setfillstyle(SOLID_FILL, colour);
    const int pitch = pitch_for_zoom(zoom);
    if (pitch == 0)
        CHECK(0);
    const int d = pitch - 1;  // the interior's last offset: the pitch less the grid line
    bar(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1),
        static_cast<std::int16_t>(x + d), static_cast<std::int16_t>(y + d));
}
