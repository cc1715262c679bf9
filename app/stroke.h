// A stroke of painting in the view: the cell under a press toggled between
// the selected race and empty, and, when a drag's reading has jumped more
// than a pitch, the cells on the straight line it jumped over.
#pragma once
#include <cstdint>

#include "ui/mouse.h"

// Toggles the cell under screen pixel (x, y), which lies in the view: to
// EMPTY when it holds race, else to race; paints its square with the
// pointer hidden.
void stroke_toggle(MouseState& mouse, std::int16_t x, std::int16_t y, std::uint8_t race,
                   std::int16_t race_colour);

// Toggles, in order and each once, the squares of the view on the straight
// line from the square under (x0, y0) to the square under (x1, y1), both
// ends left out: the first is the cell already painted, the last the one
// the loop's next reading paints. Squares outside the view are skipped.
// Neighbouring squares have nothing between them, so a drag of a pitch at a
// time paints what it did before.
void stroke_between(MouseState& mouse, std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1,
                    std::uint8_t race, std::int16_t race_colour);
