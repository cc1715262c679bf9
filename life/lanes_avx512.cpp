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
#include "life/lane_kernel_wide.h"
#include "life/cell_bits_lanes.h"
#include "life/keyed_sum_lanes.h"
// The set bits of words, 64 bytes at a time: each byte's two halves
// looked up in a table of their bits, the bytes summed into 64-bit lanes.
LANE_CODE int cells_set_here(const std::uint64_t* words, int n)
{
    // (Loaded, not broadcast: GCC 12's broadcast passes a placeholder vector it warns of.)
    alignas(64) static constexpr std::uint8_t TABLE[64] = {
        0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
        0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    const __m512i table = _mm512_load_si512(TABLE);
    const __m512i low_half = _mm512_set1_epi8(0x0F);
    __m512i sums = _mm512_setzero_si512();
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m512i v = _mm512_loadu_si512(words + k);
        const __m512i bits = _mm512_add_epi8(_mm512_shuffle_epi8(table, _mm512_and_si512(v, low_half)),
                                             _mm512_shuffle_epi8(table, _mm512_and_si512(_mm512_srli_epi16(v, 4), low_half)));
        sums = _mm512_add_epi64(sums, _mm512_sad_epu8(bits, _mm512_setzero_si512()));
    }
    // The words left, in one masked load.
    if (k < n) {
        const __m512i v = _mm512_maskz_loadu_epi64(static_cast<__mmask8>((1u << (n - k)) - 1), words + k);
        const __m512i bits = _mm512_add_epi8(_mm512_shuffle_epi8(table, _mm512_and_si512(v, low_half)),
                                             _mm512_shuffle_epi8(table, _mm512_and_si512(_mm512_srli_epi16(v, 4), low_half)));
        sums = _mm512_add_epi64(sums, _mm512_sad_epu8(bits, _mm512_setzero_si512()));
    }
    std::uint64_t lanes[8];
    std::memcpy(lanes, &sums, sizeof lanes);
    std::uint64_t cells = 0;
    for (std::uint64_t w : lanes)
        cells += w;
    return static_cast<int>(cells);
}

LANE_CODE void step_columns_avx512(const ColumnStep& step) { step_columns_here(step); }
}  // namespace

const VectorSet AVX512_LANES = {step_columns_avx512, cell_bits_here, differing_bits_here, cell_bytes_here,
                                grid_is_empty_here, holds_only_cells_here, keyed_sum_here, cells_set_here};
#endif
