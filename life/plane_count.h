// Neighbour counts over bit planes: the eight neighbours of fifty cells added
// at once, the count held as four bit slices (a bit of each slice per cell).
#pragma once
#include <cstdint>

#include "life/plane_sums.h"
#include "life/planes.h"

// A count 0..8 per cell: bit i of b0..b3 are the four bits of cell i's count.
struct Count {
    std::uint64_t b0, b1, b2, b3;
};

// The number of cells set among the eight neighbours of each cell of word w
// of plane p, from the column neighbourhoods of p (sum_rows).
inline Count count_neighbours_of(const RowSums& s, const Plane p, int w)
{
    // Each side column's three rows as a two-bit sum; the middle column's
    // two, its three less the cell itself.
    const std::uint64_t l0 = left_of(s.three0, w), l1 = left_of(s.three1, w);
    const std::uint64_t r0 = right_of(s.three0, w), r1 = right_of(s.three1, w);
    const std::uint64_t m0 = s.three0[w], m1 = s.three1[w], cell = p[w];
    const std::uint64_t c0 = m0 ^ cell, c1 = m1 & (m0 | ~cell);
    // The three two-bit sums added.
    const std::uint64_t b0 = l0 ^ r0 ^ c0, carry0 = (l0 & r0) | (c0 & (l0 ^ r0));
    const std::uint64_t twos = l1 ^ r1 ^ c1, fours = (l1 & r1) | (c1 & (l1 ^ r1));
    const std::uint64_t b1 = twos ^ carry0, carry1 = twos & carry0;
    return {b0, b1, fours ^ carry1, fours & carry1};
}

inline std::uint64_t is_three(const Count& n) { return ~n.b3 & ~n.b2 & n.b1 & n.b0; }
inline std::uint64_t is_two(const Count& n) { return ~n.b3 & ~n.b2 & n.b1 & ~n.b0; }
inline std::uint64_t two_or_three(const Count& n) { return ~n.b3 & ~n.b2 & n.b1; }

// The cells whose count is at most `limit`, a bound given as masks so that
// it is the same operations for every word: bit k of the limit (k = 0..2)
// as all ones or all zeros, and all ones in `any` for a limit of 8 or more.
struct Limit {
    std::uint64_t bit0, bit1, bit2, any;
};

inline Limit limit_of(unsigned limit)
{
    auto mask = [](bool b) { return b ? ~std::uint64_t{0} : 0; };
    return {mask(limit & 1), mask(limit & 2), mask(limit & 4), mask(limit >= 8)};
}

inline std::uint64_t at_most(const Count& n, const Limit& c)
{
    // n > c on the low three bits, decided from the top bit down.
    const std::uint64_t above = (n.b2 & ~c.bit2) |
                                (~(n.b2 ^ c.bit2) & ((n.b1 & ~c.bit1) | (~(n.b1 ^ c.bit1) & n.b0 & ~c.bit0)));
    return c.any | (~n.b3 & ~above);
}

// The cells whose 3 x 3 block holds a set cell, for word w, from the
// column neighbourhoods of the plane (any_in_rows).
inline std::uint64_t block_any(const Plane rows_any, int w)
{
    return left_of(rows_any, w) | rows_any[w] | right_of(rows_any, w);
}
