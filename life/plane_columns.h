// Inside the bit planes: a column's 100 row bits in and out of its two half
// words. For the files that pack and unpack planes only; everything here has
// internal linkage, so that files compiled for other instruction sets keep
// their own copies.
#pragma once
#include <cstdint>
#include <cstring>

#include "life/planes.h"

namespace {

constexpr int COLUMN_BYTES = (FIELD_SIDE + 7) / 8;  // a column's 100 bytes in words of 8

constexpr std::uint64_t LOW_36 = (std::uint64_t{1} << 36) - 1;  // rows 64..99 of a column's high bits

// The 100 row bits of a column (rows 0..63 in low, 64..99 in high) into its
// two half words, each with the rows above and below it.
inline void put_column(Plane p, int x, std::uint64_t low, std::uint64_t high)
{
    const std::uint64_t half = (std::uint64_t{1} << HALF_ROWS) - 1;
    const std::uint64_t row0 = low & 1, row49 = (low >> 49) & 1, row50 = (low >> 50) & 1;
    const std::uint64_t row99 = (high >> 35) & 1;
    const std::uint64_t bottom = ((low >> HALF_ROWS) | high << (64 - HALF_ROWS)) & half;  // rows 50..99
    p[FIRST_WORD + 2 * x] = row99 | (low & half) << 1 | row50 << (HALF_ROWS + 1);
    p[FIRST_WORD + 2 * x + 1] = row49 | bottom << 1 | row0 << (HALF_ROWS + 1);
}

// The 100 row bits of column x of a plane of results; zero for a null plane.
inline void get_column(const std::uint64_t* p, int x, std::uint64_t& low, std::uint64_t& high)
{
    if (p == nullptr) {
        low = high = 0;
        return;
    }
    const std::uint64_t top = (p[FIRST_WORD + 2 * x] & HALF_BITS) >> 1;
    const std::uint64_t bottom = (p[FIRST_WORD + 2 * x + 1] & HALF_BITS) >> 1;
    low = top | bottom << HALF_ROWS;
    high = bottom >> (64 - HALF_ROWS);
}

// The 8 bytes of column x of grid from row 8 * j; for j = 12 the column's
// last four bytes, in the low half.
inline std::uint64_t load_column_word(const std::uint8_t* grid, int x, int j)
{
    const std::uint8_t* at = grid + x * FIELD_SIDE + 8 * j;
    if (j < COLUMN_BYTES - 1) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    }
    std::uint32_t w;
    std::memcpy(&w, at, 4);
    return w;
}

// Writes 8 bytes of column x of grid from row 8 * j; for j = 12 only the
// low four, the column's last.
inline void store_column_word(std::uint8_t* grid, int x, int j, std::uint64_t word)
{
    std::uint8_t* at = grid + x * FIELD_SIDE + 8 * j;
    if (j < COLUMN_BYTES - 1) {
        std::memcpy(at, &word, 8);
    } else {
        const auto last = static_cast<std::uint32_t>(word);
        std::memcpy(at, &last, 4);
    }
}

}  // namespace
