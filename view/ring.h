// Painting one square of the view.
#pragma once
#include <cstdint>

// Fills the interior of the square whose top-left grid corner is (x, y), at
// the current zoom, in colour; the grid lines stay. Leaves the fill solid in colour.
void draw_cell(std::int16_t x, std::int16_t y, std::int16_t colour);
