// The first half of a neighbour count over bit planes: each cell with the
// cells above and below it in its column (rows wrapping 0 <-> 99), so that
// the second half only adds the sums of the columns to the left and right.
#pragma once
#include <cstdint>

#include "life/planes.h"

// A cell's column neighbourhood, as two-bit sums per cell.
struct RowSums {
    // The cell and the cells above and below it: bit 0 and bit 1 of the sum.
    // Their words round the cells hold columns 99 and 0 again, before cell 0
    // and after cell 9,999, so that the sums of the columns to the left and
    // right are plain shifts (left_of, right_of).
    // The sum of the cells above and below alone follows from these and p.
    Plane three0, three1;
};

// Fills s from plane p (whose words past the cells are 0).
void sum_rows(const Plane p, RowSums& s);

// The cells whose column neighbourhood (the cell, above, below) holds a set
// cell of p, with columns 99 and 0 round them as in RowSums::three0.
void any_in_rows(const Plane p, Plane out);

// Word w of plane p seen from the next column: bit k is the bit of cell
// k - 100 (the cell to the left), and of cell k + 100 (the cell to the right).
inline std::uint64_t left_of(const Plane p, int w) { return p[w - 1] << 36 | p[w - 2] >> 28; }
inline std::uint64_t right_of(const Plane p, int w) { return p[w + 1] >> 36 | p[w + 2] << 28; }
