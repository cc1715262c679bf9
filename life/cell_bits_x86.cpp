// Bytes to bits and back with AVX2 (32 cells a vector) and AVX-512 (64).
// The grid's last 16 cells fill only part of a vector; they are read and
// written with narrower or masked operations, so nothing past the grid is
// touched.
#include "life/cell_bits.h"

#if defined(LIFE_X86_VECTORS)
#include <immintrin.h>

#include "life/field.h"

// Does the conversions between grid bytes and bit strings, the grid comparison and the empty test
// with 32-byte AVX2 and 64-byte AVX-512 vectors. Full words of 64 cells use whole vectors; the
// AVX2 code gives the last 16 cells a separate 16-byte path, while the AVX-512 code mostly runs
// the same loop with a mask of valid cells. Going back to bytes, bits become byte masks, select
// the rule's values, and are stored through helpers that compare with the old contents. The target
// attribute enables the instructions function by function, so a caller must first know that the
// processor has them.
#define AVX2_CODE __attribute__((target("avx2")))
// Comparing, loading and storing single bytes under a mask needs the BW extension; F alone masks
// only 32-bit and 64-bit elements.
#define AVX512_CODE __attribute__((target("avx512f,avx512bw")))

namespace {

constexpr int WORDS = (FIELD_CELLS + 63) / 64;
constexpr int FULL_WORDS = FIELD_CELLS / 64;           // 156 words of 64 cells
constexpr int TAIL = FIELD_CELLS - 64 * FULL_WORDS;    // and 16 cells in the last
// The tail paths below use a single 16-byte load, so another field size would leave cells out or
// read past the end.
static_assert(TAIL == 16, "the last word holds one 16-byte load");

inline std::uint64_t word_of(const std::uint64_t* bits, int k) { return bits != nullptr ? bits[k] : 0; }

// ---- AVX2 ----

AVX2_CODE inline std::uint64_t mask32(__m256i v, __m256i value)
{
    // The movemask returns an int whose sign bit is cell 31. Going through uint32_t keeps that bit
    // from being extended over the upper half, which belongs to cells 32 to 63.
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, value)));
}

AVX2_CODE inline std::uint64_t mask16(__m128i v, __m128i value)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, value)));
}

AVX2_CODE inline __m256i load32(const std::uint8_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The cells from 64 k (32 of them, or the 16 of the tail) compared with value.
AVX2_CODE inline std::uint64_t equal_mask(const std::uint8_t* grid, int k, __m256i value)
{
    const std::uint8_t* at = grid + 64 * k;
    // A full word takes two loads, the second giving bits 32 to 63. For the tail, the low half of
    // value is enough, since callers fill value with one repeated byte; the upper 48 bits of the
    // result are 0.
    if (k < FULL_WORDS)
        return mask32(load32(at), value) | mask32(load32(at + 32), value) << 32;
    return mask16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm256_castsi256_si128(value));
}

// 0xFF in byte i where bit i of m is set.
AVX2_CODE inline __m256i bytes_of_mask(std::uint32_t m)
{
    // Result byte i needs mask byte i / 8. The shuffle picks only within each 128-bit half, which
    // works because the mask is repeated in every 32-bit element, so both halves hold all four of
    // its bytes.
    const __m256i which_byte = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    // Byte i of each group of eight holds only bit i, from 0x01 in the first to 0x80 in the last.
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(m)), which_byte);
    // Comparing with bit rather than with 0 gives 0xFF for set bits. For m = 0x400, bytes 8 to 15
    // all receive 0x04, and only byte 10 tests that bit, so only byte 10 becomes 0xFF.
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// A store costs more than a load: what holds its bytes already is left
// alone. Returns the bytes that changed, as bits.
AVX2_CODE inline std::uint64_t store_if_changed(std::uint8_t* to, __m256i bytes)
{
    // All 32 bits stand for cells here, so the inversion needs no mask; the unsigned type keeps
    // the widened result clear above bit 31.
    const auto changed = static_cast<std::uint32_t>(~_mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(to), bytes)));
    if (changed != 0)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
    return changed;
}

}  // namespace

AVX2_CODE void cell_bits_avx2(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                              std::uint64_t* green, std::uint8_t* copy)
{
    if (copy != nullptr)
        __builtin_memcpy(copy, grid, FIELD_CELLS);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i reds = _mm256_set1_epi8(static_cast<char>(RED));
    const __m256i greens = _mm256_set1_epi8(static_cast<char>(GREEN));
    for (int k = 0; k < WORDS; ++k) {
        // Needed for live alone: it inverts the cells equal to 0, and in the last word that would
        // also set the 48 bits with no cell behind them.
        const std::uint64_t cells = k < FULL_WORDS ? ~std::uint64_t{0} : (std::uint64_t{1} << TAIL) - 1;
        if (live)
            live[k] = ~equal_mask(grid, k, zero) & cells;
        if (red)
            red[k] = equal_mask(grid, k, reds);
        if (green)
            green[k] = equal_mask(grid, k, greens);
    }
}

AVX2_CODE void differing_bits_avx2(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out)
{
    for (int k = 0; k < FULL_WORDS; ++k) {
        const std::uint8_t *at_a = a + 64 * k, *at_b = b + 64 * k;
        const std::uint64_t same = mask32(load32(at_a), load32(at_b)) | mask32(load32(at_a + 32), load32(at_b + 32)) << 32;
        // All 64 bits are cells in a full word, so the inversion needs no mask; the tail below
        // does.
        out[k] = ~same;
    }
    const std::uint8_t *at_a = a + 64 * FULL_WORDS, *at_b = b + 64 * FULL_WORDS;
    out[FULL_WORDS] = ~mask16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at_a)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_b))) &
                      0xFFFF;
}

AVX2_CODE void cell_bytes_avx2(const ByteRule& rule, std::uint8_t* out, std::uint8_t* second_grid)
{
    // The rule in locals: the stores into out cannot then be taken to change it.
    const std::uint64_t *a = rule.a, *b = rule.b, *keep = rule.keep, *marks = rule.marks;
    const std::uint8_t* kept = rule.kept;
    std::uint8_t* marks_out = rule.marks_out;
    std::uint64_t* const changed_out = rule.changed;
    const __m256i value_a = _mm256_set1_epi8(static_cast<char>(rule.value_a));
    const __m256i value_b = _mm256_set1_epi8(static_cast<char>(rule.value_b));
    const __m256i ones = _mm256_set1_epi8(1);
    for (int k = 0; k < WORDS; ++k) {
        const std::uint64_t a_bits = word_of(a, k), b_bits = word_of(b, k), keep_bits = word_of(keep, k);
        const std::uint64_t mark_bits = word_of(marks, k);
        std::uint64_t changed = 0;
        // In the last word only the first half runs: its start at 64 * 156 = 9984 is inside the
        // 10000 cells, while 10016 is not.
        for (int half = 0; half < 2 && 64 * k + 32 * half < FIELD_CELLS; ++half) {
            const int at = 64 * k + 32 * half, shift = 32 * half;
            __m256i bytes = _mm256_or_si256(
                _mm256_and_si256(bytes_of_mask(static_cast<std::uint32_t>(a_bits >> shift)), value_a),
                _mm256_and_si256(bytes_of_mask(static_cast<std::uint32_t>(b_bits >> shift)), value_b));
            // False only for the tail, where a 32-byte access would reach 16 bytes beyond the
            // grid.
            const bool whole = at + 32 <= FIELD_CELLS;
            if (keep != nullptr) {
                // Loaded before anything is stored at this position, so kept may be out itself.
                // The tail is widened with zeros, which gives the upper half a defined value
                // though it is never written.
                const __m256i kept_bytes =
                    whole ? load32(kept + at)
                          : _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + at)));
                bytes = _mm256_or_si256(
                    bytes, _mm256_and_si256(bytes_of_mask(static_cast<std::uint32_t>(keep_bits >> shift)), kept_bytes));
            }
            const __m256i mark_bytes =
                _mm256_and_si256(bytes_of_mask(static_cast<std::uint32_t>(mark_bits >> shift)), ones);
            if (whole) {
                // Only the second grid's changes are collected; what this store reports is
                // dropped.
                store_if_changed(out + at, bytes);
                if (second_grid != nullptr)
                    changed |= store_if_changed(second_grid + at, bytes) << shift;
                if (marks != nullptr)
                    store_if_changed(marks_out + at, mark_bytes);
            } else {
                // The low half of bytes holds the 16 remaining cells. They are stored without a
                // comparison, unlike whole vectors.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm256_castsi256_si128(bytes));
                if (second_grid != nullptr) {
                    // The old bytes have to be read before the store below, or no cell would count
                    // as changed. The inversion is cut to the 16 cells present.
                    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second_grid + at));
                    changed |= (~mask16(old, _mm256_castsi256_si128(bytes)) & 0xFFFF) << shift;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(second_grid + at), _mm256_castsi256_si128(bytes));
                }
                if (marks != nullptr)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(marks_out + at), _mm256_castsi256_si128(mark_bytes));
            }
        }
        if (changed_out != nullptr)
            changed_out[k] = changed;
    }
}

AVX2_CODE bool grid_is_empty_avx2(const std::uint8_t* grid)
{
    for (int k = 0; k < FULL_WORDS; ++k) {
        const __m256i any = _mm256_or_si256(load32(grid + 64 * k), load32(grid + 64 * k + 32));
        // testz is true when the AND of its operands is all 0, so a vector tested against itself
        // asks whether it is zero. One test serves 64 cells and the first live cell ends the
        // search.
        if (!_mm256_testz_si256(any, any))
            return false;
    }
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + 64 * FULL_WORDS));
    // Every one of the 16 bytes must equal 0 to give the full mask 0xFFFF.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(tail, _mm_setzero_si128())) == 0xFFFF;
}

// ---- AVX-512 ----

namespace {
// The low 16 bits. Used as a load or store mask, it leaves the 48 bytes beyond the grid alone:
// masked-out bytes are neither accessed nor able to fault.
constexpr __mmask64 TAIL_CELLS = (__mmask64{1} << TAIL) - 1;
constexpr __mmask64 cells_of_word(int k) { return k < FULL_WORDS ? ~__mmask64{0} : TAIL_CELLS; }
}  // namespace

namespace {
// A store costs more than a load: only the bytes that change are written,
// with no branch on whether any do. Returns them as bits.
AVX512_CODE inline __mmask64 store_changes(std::uint8_t* to, __mmask64 cells, __m512i bytes)
{
    // Both the load and the comparison are limited to cells, so a position outside the grid can
    // never count as changed, whatever bytes holds there.
    const __mmask64 changed = _mm512_mask_cmpneq_epi8_mask(cells, _mm512_maskz_loadu_epi8(cells, to), bytes);
    // With changed as the store mask, bytes that are already right are not written, and an empty
    // mask writes nothing.
    _mm512_mask_storeu_epi8(to, changed, bytes);
    return changed;
}
}  // namespace

AVX512_CODE void cell_bits_avx512(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                                  std::uint64_t* green, std::uint8_t* copy)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i reds = _mm512_set1_epi8(static_cast<char>(RED));
    const __m512i greens = _mm512_set1_epi8(static_cast<char>(GREEN));
    for (int k = 0; k < WORDS; ++k) {
        const __mmask64 cells = cells_of_word(k);
        // In the last word the 48 lanes without a cell are read as 0 instead of from memory.
        const __m512i v = _mm512_maskz_loadu_epi8(cells, grid + 64 * k);
        // The copy goes through the comparing store, so the old contents of copy are read too and
        // only differing bytes are written.
        if (copy)
            store_changes(copy + 64 * k, cells, v);
        // Asking directly for bytes not equal to 0, under cells, gives the live bits with no
        // inversion and no later masking.
        if (live)
            live[k] = _mm512_mask_cmpneq_epi8_mask(cells, v, zero);
        if (red)
            red[k] = _mm512_mask_cmpeq_epi8_mask(cells, v, reds);
        if (green)
            green[k] = _mm512_mask_cmpeq_epi8_mask(cells, v, greens);
    }
}

AVX512_CODE void differing_bits_avx512(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out)
{
    for (int k = 0; k < WORDS; ++k) {
        const __mmask64 cells = cells_of_word(k);
        // Both loads and the comparison use the same mask, so the last word needs no separate path
        // and its upper 48 bits come out 0.
        out[k] = _mm512_mask_cmpneq_epi8_mask(cells, _mm512_maskz_loadu_epi8(cells, a + 64 * k),
                                              _mm512_maskz_loadu_epi8(cells, b + 64 * k));
    }
}

AVX512_CODE bool grid_is_empty_avx512(const std::uint8_t* grid)
{
    // Four vectors at a time, with plain loads; the last 16 cells masked.
    static_assert(FULL_WORDS % 4 == 0, "whole groups of four");
    // The 156 full words make 39 groups of 256 cells, with one test and branch for each group.
    for (int k = 0; k < FULL_WORDS; k += 4) {
        const std::uint8_t* at = grid + 64 * k;
        const __m512i any = _mm512_or_si512(_mm512_or_si512(_mm512_loadu_si512(at), _mm512_loadu_si512(at + 64)),
                                            _mm512_or_si512(_mm512_loadu_si512(at + 128), _mm512_loadu_si512(at + 192)));
        // The test gives one bit for each 64-bit element that is not zero, which is enough to tell
        // whether any cell is live.
        if (_mm512_test_epi64_mask(any, any) != 0)
            return false;
    }
    const __m512i tail = _mm512_maskz_loadu_epi8(TAIL_CELLS, grid + 64 * FULL_WORDS);
    return _mm512_test_epi64_mask(tail, tail) == 0;
}

AVX512_CODE void cell_bytes_avx512(const ByteRule& rule, std::uint8_t* out, std::uint8_t* second_grid)
{
    // The rule in locals: the stores into out cannot then be taken to change it.
    const std::uint64_t *a = rule.a, *b = rule.b, *keep = rule.keep, *marks = rule.marks;
    const std::uint8_t* kept = rule.kept;
    std::uint8_t* marks_out = rule.marks_out;
    std::uint64_t* const changed_out = rule.changed;
    const __m512i value_a = _mm512_set1_epi8(static_cast<char>(rule.value_a));
    const __m512i value_b = _mm512_set1_epi8(static_cast<char>(rule.value_b));
    const __m512i ones = _mm512_set1_epi8(1);
    for (int k = 0; k < WORDS; ++k) {
        const __mmask64 cells = cells_of_word(k);
        // The words of a and b serve directly as byte masks, bit i choosing byte i. Stray bits
        // past the last cell do no harm here, because the stores below are limited to cells.
        __m512i bytes = _mm512_or_si512(_mm512_maskz_mov_epi8(word_of(a, k), value_a),
                                        _mm512_maskz_mov_epi8(word_of(b, k), value_b));
        // Here the mask must include cells, since it decides which bytes of kept are read. The
        // load comes before the store into out, so the two may be the same grid.
        if (keep != nullptr)
            bytes = _mm512_or_si512(bytes, _mm512_maskz_loadu_epi8(keep[k] & cells, kept + 64 * k));
        const __m512i mark_bytes = _mm512_maskz_mov_epi8(word_of(marks, k), ones);
        store_changes(out + 64 * k, cells, bytes);
        if (second_grid != nullptr) {
            // The changed bits describe the second grid, compared with its contents before this
            // store; those of out are not kept.
            const __mmask64 changed = store_changes(second_grid + 64 * k, cells, bytes);
            if (changed_out != nullptr)
                changed_out[k] = changed;
        }
        if (marks != nullptr)
            store_changes(marks_out + 64 * k, cells, mark_bytes);
    }
}

#endif
