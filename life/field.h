// The field store: two 100 x 100 grids on a torus, one byte per cell.
// Cell (x, y) lives at index x * 100 + y: a column is contiguous.
#pragma once
#include <cstdint>

constexpr int FIELD_SIDE = 100;
constexpr int FIELD_CELLS = FIELD_SIDE * FIELD_SIDE;

constexpr std::uint8_t EMPTY = 0;
constexpr std::uint8_t RED = 1;
constexpr std::uint8_t GREEN = 2;

using Field = std::uint8_t[FIELD_CELLS];

extern Field field;       // the current generation
extern Field shown;       // the generation painted in the view

// The index of cell (x, y), both 0..99.
constexpr std::uint16_t cell_index(int x, int y)
{
    return static_cast<std::uint16_t>(x * FIELD_SIDE + y);
}

void clear_shown();          // every cell of shown EMPTY
void copy_field_to_shown();  // shown := field
void clear_field();          // every cell of field EMPTY
