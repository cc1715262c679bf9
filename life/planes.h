// The byte grids as bit planes and back: one bit per cell for a question
// about its byte (live? RED? GREEN?), bit k for cell k in index order, so
// that one 64-bit operation decides 64 cells. The generations themselves
// work on column planes (life/bit_field.h), taken from these; the changed
// cells step_field reports and the redraw reads are such a plane.
//
// The words round the cells' words give reads past the cells room.
#pragma once
#include <cstdint>

#include "life/byte_rule.h"
#include "life/field.h"

constexpr int CELL_WORDS = (FIELD_CELLS + 63) / 64;     // 157; the last holds 16 cells
constexpr int PLANE_PAD = 4;                            // words before and after the cells' words
constexpr int PLANE_WORDS = PLANE_PAD + CELL_WORDS + PLANE_PAD;
constexpr int FIRST_WORD = PLANE_PAD;                   // cells 0..63
constexpr int END_WORD = PLANE_PAD + CELL_WORDS;        // one past the last cells' word

using Plane = std::uint64_t[PLANE_WORDS];

// The questions a plane can answer about each cell's byte.
enum PlaneKind : std::uint8_t {
    LIVE_PLANE = 1,   // non-zero
    RED_PLANE = 2,    // equal to RED
    GREEN_PLANE = 4,  // equal to GREEN
};

// Fills the planes asked for in `kinds` (a set of PlaneKind bits) from the
// 10,000 bytes of grid: live, red and green receive the planes of those
// kinds (their bits past the cells 0), the others are left alone. With
// copy, the grid's bytes are copied there in the same pass.
void pack_planes(const std::uint8_t* grid, unsigned kinds, Plane live, Plane red, Plane green,
                 std::uint8_t* copy = nullptr);

// Writes all 10,000 bytes of out as the rule says, its bit strings whole
// planes (bits past the cells ignored; those of changed set to 0). out may
// be the grid kept: each byte is read before it is written.
void unpack_planes(const ByteRule& u, std::uint8_t* out);

// Whether every byte of the grid is EMPTY.
bool grid_is_empty(const std::uint8_t* grid);

// The cells where grids a and b hold different bytes, as a plane.
void differing_cells(const std::uint8_t* a, const std::uint8_t* b, Plane out);

// The sum a field's hash is made of: over `words` words (a multiple of 8)
// of the strings first and second, each word's 32-bit halves offset by those
// of its key in keys and multiplied, the products summed (second's keys
// twisted, so that equal words in the two strings count differently). The
// same in every instruction set.
std::uint64_t keyed_sum(const std::uint64_t* first, const std::uint64_t* second, const std::uint64_t* keys,
                        int words);

// The set bits of words[0 .. n - 1].
int cells_set(const std::uint64_t* words, int n);

// The 64 bits of plane p from cell `cell` on (cell + 64 may pass the last
// cell, into the words after them).
inline std::uint64_t bits_from(const Plane p, int cell)
{
    const int word = FIRST_WORD + cell / 64, shift = cell % 64;
    // Two shifts, so that a shift of 0 does not become one of 64.
    return p[word] >> shift | (p[word + 1] << 1) << (63 - shift);
}

// The instructions that read and write the grids' bytes and that step
// the field in bits (life/bit_field.h): one switch for both. The fastest
// the processor has is chosen at start; tests try each one it can run.
// SIMD128 is WebAssembly's 16-byte vectors, the page's set, where SSE2 is
// not offered.
enum class VectorCode { PORTABLE, SSE2, AVX2, AVX512, SIMD128 };
bool vector_code_available(VectorCode code);
void use_vector_code(VectorCode code);  // one that is available
VectorCode vector_code_in_use();
