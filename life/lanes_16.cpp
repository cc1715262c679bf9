// The generation kernel and the byte conversions in 16-byte vectors, two
// columns or sixteen cells' bytes at a time: SSE2 on x86-64 (which every
// such processor has), WebAssembly SIMD128 in the page.
#include "life/vector_sets.h"

#if defined(LIFE_16_BYTE_LANES)
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "life/field.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#else
#include <emmintrin.h>
#endif

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(16)));
constexpr int LANE_WORDS = 2;
#define LANE_CODE

#if defined(__wasm_simd128__)
inline std::uint64_t equal_bytes(Lanes a, Lanes b)
{
    return wasm_i8x16_bitmask(wasm_i8x16_eq(v128_t(a), v128_t(b)));
}

inline Lanes bytes_where(std::uint64_t bits, Lanes v)
{
    // The low byte of bits into bytes 0..7, the next into 8..15; each byte
    // keeps its own bit, which then fills the byte.
    const v128_t both = wasm_i16x8_splat(static_cast<std::int16_t>(bits));
    const v128_t spread = wasm_i8x16_shuffle(both, both, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    const v128_t bit = wasm_i64x2_splat(static_cast<std::int64_t>(0x8040201008040201u));
    return Lanes(wasm_v128_and(wasm_i8x16_eq(wasm_v128_and(spread, bit), bit), v128_t(v)));
}

// (WebAssembly multiplies 64-bit words in one instruction.)
inline Lanes halves_product(Lanes v) { return (v & 0xFFFFFFFFu) * (v >> 32); }

inline std::uint64_t nonzero_words(Lanes v) { return wasm_i64x2_bitmask(wasm_i64x2_ne(v128_t(v), wasm_i64x2_splat(0))); }
#else
inline std::uint64_t equal_bytes(Lanes a, Lanes b)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(__m128i(a), __m128i(b))));
}

inline Lanes bytes_where(std::uint64_t bits, Lanes v)
{
    // The low byte of bits into bytes 0..7, the next into 8..15; each byte
    // keeps its own bit, which then fills the byte.
    const __m128i m = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFF));
    const __m128i pairs = _mm_unpacklo_epi8(m, m), fours = _mm_unpacklo_epi16(pairs, pairs);
    const __m128i spread = _mm_unpacklo_epi32(fours, fours);
    const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    return Lanes(_mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit), __m128i(v)));
}

inline Lanes halves_product(Lanes v) { return Lanes(_mm_mul_epu32(__m128i(v), __m128i(v >> 32))); }

// (SSE2 compares 32-bit words: a word is 0 where both its halves are.)
inline std::uint64_t nonzero_words(Lanes v)
{
    const int zero_halves = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(__m128i(v), _mm_setzero_si128())));
    return ((zero_halves & 3) != 3) | static_cast<std::uint64_t>((zero_halves & 12) != 12) << 1;
}
#endif

#include "life/lane_ops.h"
#include "life/lane_kernel.h"
#include "life/cell_bits_lanes.h"
#include "life/keyed_sum_lanes.h"
#include "life/cell_count_lanes.h"

void step_columns_16(const ColumnStep& step) { step_columns_here(step); }
}  // namespace

const VectorSet LANES_16 = {step_columns_16, cell_bits_here, differing_bits_here, cell_bytes_here,
                            grid_is_empty_here, holds_only_cells_here, keyed_sum_here, cells_set_here};
#endif
