// A grid's bytes to bit strings and back, bit k for cell k, through the
// whole grid of FIELD_CELLS bytes in order. Each operation comes in the
// instructions of several processors; life/planes chooses among them.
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

// Writes every byte of out as the rule says, and of also when it is not
// null (the bits of changed past the last cell 0); also may be kept (each
// byte of kept is read before it is written).
using CellBytesOf = void (*)(const ByteRule& rule, std::uint8_t* out, std::uint8_t* second_grid);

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
