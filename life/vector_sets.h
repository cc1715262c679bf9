// The operations compiled once for each instruction set (life/lanes_*.cpp),
// one record a set; life/planes.cpp chooses among them.
#pragma once

#include "life/cell_bits.h"
#include "life/column_step.h"

struct VectorSet {
    ColumnStepCode step_columns;
    CellBitsOf cell_bits;
    DifferingBitsOf differing_bits;
    CellBytesOf cell_bytes;
    GridIsEmptyOf grid_is_empty;
    HoldsOnlyCellsOf holds_only_cells;
    std::uint64_t (*keyed_sum)(const std::uint64_t* first, const std::uint64_t* second, const std::uint64_t* keys,
                               int words);
    int (*cells_set)(const std::uint64_t* words, int n);
};

extern const VectorSet PORTABLE_LANES;  // single 64-bit words
#if defined(__SSE2__) || defined(__wasm_simd128__)
#define LIFE_16_BYTE_LANES 1
extern const VectorSet LANES_16;  // SSE2, or WebAssembly SIMD128 in the page
#endif
// Compiled for these instruction sets whatever the build's target; used
// only when the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define LIFE_X86_LANES 1
extern const VectorSet AVX2_LANES;
extern const VectorSet AVX512_LANES;
#endif
