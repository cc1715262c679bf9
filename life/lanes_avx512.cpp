// The generation kernel and the byte conversions in AVX-512 vectors, eight
// columns or 64 cells' bytes at a time; compiled for AVX-512 (with its byte
// and word instructions) whatever the build's target, used only when the
// processor has it.
#include "life/vector_sets.h"

#if defined(LIFE_X86_LANES)
#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "life/field.h"

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(64)));
constexpr int LANE_WORDS = 8;
#define LANE_CODE __attribute__((target("avx512f,avx512bw")))

LANE_CODE inline std::uint64_t equal_bytes(Lanes a, Lanes b) { return _mm512_cmpeq_epi8_mask(__m512i(a), __m512i(b)); }

LANE_CODE inline Lanes bytes_where(std::uint64_t bits, Lanes v) { return Lanes(_mm512_maskz_mov_epi8(bits, __m512i(v))); }

LANE_CODE inline Lanes halves_product(Lanes v)
{
    // (The masked form: GCC 12's plain one passes a placeholder vector it warns of.)
    return Lanes(_mm512_maskz_mul_epu32(0xFF, __m512i(v), __m512i(v >> 32)));
}

LANE_CODE inline std::uint64_t nonzero_words(Lanes v) { return _mm512_test_epi64_mask(__m512i(v), __m512i(v)); }

#include "life/lane_ops.h"
#include "life/lane_kernel.h"
#include "life/cell_bits_lanes.h"
#include "life/keyed_sum_lanes.h"

LANE_CODE void step_columns_avx512(const ColumnStep& step) { step_columns_here(step); }
}  // namespace

const VectorSet AVX512_LANES = {step_columns_avx512, cell_bits_here, differing_bits_here, cell_bytes_here,
                                grid_is_empty_here, holds_only_cells_here, keyed_sum_here};
#endif
