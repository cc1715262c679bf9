// The view's settings.
#include "view/geometry.h"

std::int16_t zoom = 1;
std::int16_t view_x = 0;
std::int16_t view_y = 0;
