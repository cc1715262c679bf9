// The view's settings.
#include "view/geometry.h"

std::int16_t zoom = 1;
std::int16_t view_x = 0;
std::int16_t view_y = 0;

std::int16_t pitch_for_zoom(std::int16_t z)
{
    switch (z) {
    case 1: return 4;
    case 2: return 8;
    case 5: return 20;
    case 10: return 40;
    default: return 0;
    }
}
