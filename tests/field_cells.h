// Fields for the engine tests, written as lists of cells on the torus.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "life/field.h"

inline int wrap(int v) { return ((v % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE; }
inline int at(int x, int y) { return wrap(x) * FIELD_SIDE + wrap(y); }

struct Cell {
    int x, y;
    std::uint8_t value;
};

// The grid emptied, then the cells set (coordinates taken modulo 100).
inline void fill(Field grid, const std::vector<Cell>& cells)
{
    std::memset(grid, EMPTY, FIELD_CELLS);
    for (const Cell& c : cells)
        grid[at(c.x, c.y)] = c.value;
}
