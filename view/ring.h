// Painting one square of the view.
#pragma once
#include <cstdint>

#include "life/field.h"
#include "ui/palette.h"

// The colour a cell value is painted in: white for EMPTY, red for RED, green
// for GREEN (value at most GREEN).
constexpr std::int16_t cell_colour(std::uint8_t value)
{
    return value == RED ? COLOUR_RED : value == GREEN ? COLOUR_GREEN : COLOUR_WHITE;
}

// Its name is part of the program's output: a zoom other than 1, 2, 5 and 10
// fails the check here, and the report names this file and the expression 0.
// Fills the interior of the square whose top-left grid corner is (x, y), at
// the current zoom, in colour; the grid lines stay. Leaves the fill solid in colour.
void draw_cell(std::int16_t x, std::int16_t y, std::int16_t colour);
