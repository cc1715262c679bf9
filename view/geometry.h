// The view's settings: a window onto the torus at one of four zoom factors.
// The view is the square VIEW_LEFT..VIEW_RIGHT (ui/layout.h); a cell's pitch
// is 4 * zoom pixels.
#pragma once
#include <cstdint>

extern std::int16_t zoom;    // 1, 2, 5 or 10
extern std::int16_t view_x;  // field column of the leftmost visible column, 0..99
extern std::int16_t view_y;  // field row of the topmost visible row, 0..99

// The pitch of a cell on the screen, 4 * z pixels, for the zoom factors 1, 2,
// 5 and 10; 0 for any other value (which the drawing procedures refuse).
constexpr std::int16_t pitch_for_zoom(std::int16_t z)
{
    return z == 1 || z == 2 || z == 5 || z == 10 ? static_cast<std::int16_t>(4 * z) : 0;
}
