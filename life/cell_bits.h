// A grid's bytes to bit strings and back, bit k for cell k, through the
// whole grid of FIELD_CELLS bytes in order: the operations each instruction
// set compiles (life/cell_bits_lanes.h), which life/planes chooses among.
#pragma once
#include <cstdint>

#include "life/byte_rule.h"

// Bit k of each non-null string: cell k is non-zero (live), equal to RED
// (red), equal to GREEN (green). The strings' bits past the last cell are 0.
// With copy, the grid's bytes are copied there in the same pass.
using CellBitsOf = void (*)(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                            std::uint64_t* green, std::uint8_t* copy);

// Bit k of out: the bytes of cell k in a and in b differ.
using DifferingBitsOf = void (*)(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out);

// Whether every byte of the grid is 0.
using GridIsEmptyOf = bool (*)(const std::uint8_t* grid);

// Whether every byte of the grid is EMPTY, RED or GREEN.
using HoldsOnlyCellsOf = bool (*)(const std::uint8_t* grid);

// Writes every byte of out as the rule says (the bits of changed past the
// last cell 0). kept may be out itself: each byte of kept is read before
// it is written.
using CellBytesOf = void (*)(const ByteRule& rule, std::uint8_t* out);
