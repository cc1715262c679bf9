// The generation kernel and the byte conversions in AVX2 vectors, four
// columns or 32 cells' bytes at a time; compiled for AVX2 whatever the
// build's target, used only when the processor has it.
#include "life/vector_sets.h"

#if defined(LIFE_X86_LANES)
#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "life/field.h"

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(32)));
constexpr int LANE_WORDS = 4;
#define LANE_CODE __attribute__((target("avx2")))

LANE_CODE inline std::uint64_t equal_bytes(Lanes a, Lanes b)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(__m256i(a), __m256i(b))));
}

LANE_CODE inline Lanes bytes_where(std::uint64_t bits, Lanes v)
{
    // The four bytes of bits in every 32-bit word; byte i takes byte i / 8
    // of them (the shuffle stays within each 16-byte half, which holds all
    // four), keeps its own bit, which then fills the byte.
    const __m256i which_byte = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(bits))), which_byte);
    return Lanes(_mm256_and_si256(_mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit), __m256i(v)));
}

LANE_CODE inline Lanes halves_product(Lanes v)
{
    return Lanes(_mm256_mul_epu32(__m256i(v), __m256i(v >> 32)));
}

LANE_CODE inline std::uint64_t nonzero_words(Lanes v)
{
    const __m256i zero = _mm256_cmpeq_epi64(__m256i(v), _mm256_setzero_si256());
    return ~static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(zero))) & 0xF;
}

#include "life/lane_ops.h"
#include "life/lane_kernel.h"
#include "life/cell_bits_lanes.h"
#include "life/keyed_sum_lanes.h"
// The set bits of words, 32 bytes at a time: each byte's two halves
// looked up in a table of their bits, the bytes summed into 64-bit lanes.
__attribute__((target("avx2,popcnt"))) int cells_set_here(const std::uint64_t* words, int n)
{
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low_half = _mm256_set1_epi8(0x0F);
    __m256i sums = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + k));
        const __m256i bits = _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, low_half)),
                                             _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), low_half)));
        sums = _mm256_add_epi64(sums, _mm256_sad_epu8(bits, _mm256_setzero_si256()));
    }
    std::uint64_t lanes[4];
    std::memcpy(lanes, &sums, sizeof lanes);
    std::uint64_t cells = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; k < n; ++k)
        cells += static_cast<std::uint64_t>(__builtin_popcountll(words[k]));
    return static_cast<int>(cells);
}

LANE_CODE void step_columns_avx2(const ColumnStep& step) { step_columns_here(step); }
}  // namespace

const VectorSet AVX2_LANES = {step_columns_avx2, cell_bits_here, differing_bits_here, cell_bytes_here,
                              grid_is_empty_here, holds_only_cells_here, keyed_sum_here, cells_set_here};
#endif
