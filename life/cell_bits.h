// A grid's bytes to bit strings and back, bit k for cell k, through the
// whole grid of FIELD_CELLS bytes in order. Each operation comes in the
// instructions of several processors; life/planes chooses among them.
#pragma once
#include <cstdint>

// Bit k of each non-null string: cell k is non-zero (live), equal to RED
// (red), equal to GREEN (green). The strings' bits past the last cell are 0.
// With copy, the grid's bytes are copied there in the same pass.
using CellBitsOf = void (*)(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                            std::uint64_t* green, std::uint8_t* copy);

// Bit k of out: the bytes of cell k in a and in b differ.
using DifferingBitsOf = void (*)(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out);

// Whether every byte of the grid is 0.
using GridIsEmptyOf = bool (*)(const std::uint8_t* grid);

// Byte k becomes value_a where bit k of a is set, OR-ed with value_b where
// bit k of b is set, OR-ed with kept[k] where bit k of keep is set; 0 where
// none is. A null string sets nothing. With marks, byte k of marks_out
// becomes 1 where bit k of marks is set and 0 elsewhere, in the same pass.
// With changed (and also), bit k of changed tells whether byte k of also
// was changed (bits past the last cell 0).
struct ByteRule {
    const std::uint64_t* a;
    std::uint8_t value_a;
    const std::uint64_t* b;
    std::uint8_t value_b;
    const std::uint64_t* keep;
    const std::uint8_t* kept;
    const std::uint64_t* marks;
    std::uint8_t* marks_out;
    std::uint64_t* changed;
};
// Writes every byte of out, and of also when it is not null; also may be
// kept (each byte of kept is read before it is written).
using CellBytesOf = void (*)(const ByteRule& rule, std::uint8_t* out, std::uint8_t* also);

void cell_bits_portable(const std::uint8_t*, std::uint64_t*, std::uint64_t*, std::uint64_t*, std::uint8_t*);
void differing_bits_portable(const std::uint8_t*, const std::uint8_t*, std::uint64_t*);
void cell_bytes_portable(const ByteRule&, std::uint8_t*, std::uint8_t*);
bool grid_is_empty_portable(const std::uint8_t*);

#if defined(__SSE2__)
void cell_bits_sse2(const std::uint8_t*, std::uint64_t*, std::uint64_t*, std::uint64_t*, std::uint8_t*);
void differing_bits_sse2(const std::uint8_t*, const std::uint8_t*, std::uint64_t*);
void cell_bytes_sse2(const ByteRule&, std::uint8_t*, std::uint8_t*);
#endif

// Compiled for these instruction sets whatever the build's target; called
// only when the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define LIFE_X86_VECTORS 1
void cell_bits_avx2(const std::uint8_t*, std::uint64_t*, std::uint64_t*, std::uint64_t*, std::uint8_t*);
void differing_bits_avx2(const std::uint8_t*, const std::uint8_t*, std::uint64_t*);
void cell_bytes_avx2(const ByteRule&, std::uint8_t*, std::uint8_t*);
bool grid_is_empty_avx2(const std::uint8_t*);
void cell_bits_avx512(const std::uint8_t*, std::uint64_t*, std::uint64_t*, std::uint64_t*, std::uint8_t*);
void differing_bits_avx512(const std::uint8_t*, const std::uint8_t*, std::uint64_t*);
void cell_bytes_avx512(const ByteRule&, std::uint8_t*, std::uint8_t*);
bool grid_is_empty_avx512(const std::uint8_t*);
#endif
