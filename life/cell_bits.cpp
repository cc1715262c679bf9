// Bytes to bits and back without vector instructions, and with SSE2 (which
// every x86-64 processor has).
#include "life/cell_bits.h"

#include <cstring>

#include "life/field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Turns a grid of FIELD_CELLS bytes into bit strings and back, once with plain 64-bit arithmetic
// and once with 16-byte SSE2 vectors. The conversions go word by word, word k standing for cells
// 64 k to 64 k + 63, and build or use a word in steps of 8 or 16 cells shifted to their place. The
// inner loops also stop at FIELD_CELLS, so a last word that is only partly filled never leads past
// the grid. On the way back both versions widen a rule's bits into byte masks through the constant
// table spread_bits. Nothing is remembered between calls.
constexpr int WORDS = (FIELD_CELLS + 63) / 64;
constexpr std::uint64_t ONES = 0x0101010101010101u;
// Adding 0x7F to a byte's low seven bits gives 0x7F for 0 and 0x80 to 0xFE for the rest, so bit 7
// answers and nothing spills over. A byte of 0x80 has low bits 0 and is caught only by the OR with
// w.
constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Fu;

// Bit i set where byte i of w is non-zero.
inline std::uint64_t non_zero_bits(std::uint64_t w)
{
    // Bit 7 of each byte set when the byte is non-zero, without carries
    // between bytes; then the eight top bits gathered into one byte.
    const std::uint64_t top = (((w & LOW_SEVEN) + LOW_SEVEN) | w) & ~LOW_SEVEN;
    // The factor has bits 7, 14, up to 56. The flag of byte i, at bit 8 i, meets bit 56 - 7 i and
    // lands on 56 + i; no two partial products share a bit, so no carry disturbs the top byte.
    return ((top >> 7) * 0x0102040810204080u) >> 56;
}

inline std::uint64_t equal_bits(std::uint64_t w, std::uint8_t value)
{
    // The XOR leaves 0 exactly in the bytes equal to value. Inverting also sets the 56 bits above
    // the answer, so they are cut off before callers shift and OR the result.
    return ~non_zero_bits(w ^ ONES * value) & 0xFF;
}

// Reads 8 bytes from an address of any alignment. That byte i of memory becomes bits 8 i to 8 i +
// 7 holds on little-endian processors, and the bit order of the strings rests on it.
inline std::uint64_t load8(const std::uint8_t* at)
{
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Only the low eight bits of b count. For b = 5, bits 0 and 2 give 0x010001: a 1 in byte 0 and a 1
// in byte 2.
constexpr std::uint64_t spread(unsigned b)
{
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            w |= std::uint64_t{1} << (8 * i);
    return w;
}

// spread_bits[b]: byte i is 1 where bit i of b is set, 0 elsewhere.
const std::uint64_t spread_bits[256] = {
#define S4(b) spread(b), spread(b + 1), spread(b + 2), spread(b + 3)
#define S16(b) S4(b), S4(b + 4), S4(b + 8), S4(b + 12)
#define S64(b) S16(b), S16(b + 16), S16(b + 32), S16(b + 48)
    S64(0), S64(64), S64(128), S64(192),
#undef S64
#undef S16
#undef S4
};

// Byte j of word k, the bits of cells 64 k + 8 j onwards, as an index into spread_bits. A null
// string reads as all zeros, so callers need no test of their own.
inline std::uint8_t byte_of(const std::uint64_t* bits, int k, int j)
{
    return static_cast<std::uint8_t>(bits != nullptr ? bits[k] >> (8 * j) : 0);
}

}  // namespace

void cell_bits_portable(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red, std::uint64_t* green,
                        std::uint8_t* copy)
{
    if (copy != nullptr)
        std::memcpy(copy, grid, FIELD_CELLS);
    for (int k = 0; k < WORDS; ++k) {
        std::uint64_t l = 0, r = 0, g = 0;
        // With 16 cells in the last word, j takes only 0 and 1 there; the upper 48 bits of l, r
        // and g keep their starting 0.
        for (int j = 0; j < 8 && 64 * k + 8 * j < FIELD_CELLS; ++j) {
            const std::uint64_t w = load8(grid + 64 * k + 8 * j);
            l |= non_zero_bits(w) << (8 * j);
            r |= equal_bits(w, RED) << (8 * j);
            g |= equal_bits(w, GREEN) << (8 * j);
        }
        if (live)
            live[k] = l;
        if (red)
            red[k] = r;
        if (green)
            green[k] = g;
    }
}

// XOR leaves a non-zero byte wherever the two grids differ, so the test for live cells serves here
// too.
void differing_bits_portable(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out)
{
    for (int k = 0; k < WORDS; ++k) {
        std::uint64_t d = 0;
        for (int j = 0; j < 8 && 64 * k + 8 * j < FIELD_CELLS; ++j)
            d |= non_zero_bits(load8(a + 64 * k + 8 * j) ^ load8(b + 64 * k + 8 * j)) << (8 * j);
        out[k] = d;
    }
}

void cell_bytes_portable(const ByteRule& rule, std::uint8_t* out, std::uint8_t* second_grid)
{
    std::uint64_t* const changed_out = rule.changed;
    for (int k = 0; k < WORDS; ++k) {
        std::uint64_t changed = 0;
        for (int j = 0; j < 8 && 64 * k + 8 * j < FIELD_CELLS; ++j) {
            const int at = 64 * k + 8 * j;
            // Each table byte is 0 or 1, so multiplying by a value up to 255 puts that value in
            // the chosen bytes without a carry. Where both a and b are set, the two values are
            // OR-ed.
            std::uint64_t w = spread_bits[byte_of(rule.a, k, j)] * rule.value_a |
                              spread_bits[byte_of(rule.b, k, j)] * rule.value_b;
            // The factor 0xFF makes a full byte mask, and * binds tighter than &. The kept bytes
            // are loaded before the store below, which is what lets kept be the grid being
            // written.
            if (rule.keep != nullptr)
                w |= spread_bits[byte_of(rule.keep, k, j)] * 0xFF & load8(rule.kept + at);
            std::memcpy(out + at, &w, sizeof w);
            if (second_grid != nullptr) {
                // The old bytes must be compared before the copy that follows overwrites them.
                // Without a second grid, changed stays 0.
                changed |= non_zero_bits(load8(second_grid + at) ^ w) << (8 * j);
                std::memcpy(second_grid + at, &w, sizeof w);
            }
            if (rule.marks != nullptr) {
                const std::uint64_t m = spread_bits[byte_of(rule.marks, k, j)];
                std::memcpy(rule.marks_out + at, &m, sizeof m);
            }
        }
        if (changed_out != nullptr)
            changed_out[k] = changed;
    }
}

bool grid_is_empty_portable(const std::uint8_t* grid)
{
    // 64 bytes at a time, so that a field with a live cell near the start is
    // given up on at once.
    for (int at = 0; at < FIELD_CELLS; at += 64) {
        std::uint64_t any = 0;
        for (int j = 0; j < 64 && at + j < FIELD_CELLS; j += 8)
            any |= load8(grid + at + j);
        if (any != 0)
            return false;
    }
    return true;
}

#if defined(__SSE2__)
namespace {
// The compare gives 0xFF in equal bytes and the movemask takes their top bits, so the result is at
// most 0xFFFF and can be shifted to any quarter of a word.
inline std::uint64_t mask16(__m128i v, __m128i value)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, value)));
}
inline __m128i load16(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
}  // namespace

void cell_bits_sse2(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red, std::uint64_t* green,
                    std::uint8_t* copy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i reds = _mm_set1_epi8(static_cast<char>(RED));
    const __m128i greens = _mm_set1_epi8(static_cast<char>(GREEN));
    for (int k = 0; k < WORDS; ++k) {
        std::uint64_t empty = 0, r = 0, g = 0;
        for (int j = 0; j < 4 && 64 * k + 16 * j < FIELD_CELLS; ++j) {
            const __m128i v = load16(grid + 64 * k + 16 * j);
            if (copy != nullptr)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + 64 * k + 16 * j), v);
            empty |= mask16(v, zero) << (16 * j);
            r |= mask16(v, reds) << (16 * j);
            g |= mask16(v, greens) << (16 * j);
        }
        if (live) {
            const int cells = FIELD_CELLS - 64 * k < 64 ? FIELD_CELLS - 64 * k : 64;
            // Inverting empty also sets the bits of cells that do not exist, so they are masked
            // off: 16 cells leave 0xFFFF. A full word needs its own case because shifting a 64-bit
            // value by 64 is undefined. Red and green need no mask, as they are never inverted.
            live[k] = ~empty & (cells == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cells) - 1);
        }
        if (red)
            red[k] = r;
        if (green)
            green[k] = g;
    }
}

namespace {
// 0xFF in byte i where bit i of the 16 bits of m is set.
inline __m128i bytes_of_mask16(std::uint64_t m)
{
    const __m128i ones = _mm_set_epi64x(static_cast<long long>(spread_bits[(m >> 8) & 0xFF]),
                                        static_cast<long long>(spread_bits[m & 0xFF]));
    // Subtracting 1 from 0 in a byte gives 0xFF, which turns the table's ones into masks. Bits of
    // m above the low 16 are ignored, so callers pass a shifted word as it is.
    return _mm_sub_epi8(_mm_setzero_si128(), ones);
}

// A store costs more than a load: what holds its bytes already is left
// alone. Returns the bytes that changed, as bits.
inline std::uint64_t store_if_changed(std::uint8_t* to, __m128i bytes)
{
    // The movemask fills only the low 16 bits, so the inversion has to be cut to 0xFFFF. The
    // 64-bit type lets the caller shift by up to 48.
    const auto changed = static_cast<std::uint64_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(load16(to), bytes)) & 0xFFFF);
    if (changed != 0)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    return changed;
}

inline std::uint64_t word_of(const std::uint64_t* bits, int k) { return bits != nullptr ? bits[k] : 0; }
}  // namespace

void cell_bytes_sse2(const ByteRule& rule, std::uint8_t* out, std::uint8_t* second_grid)
{
    // The rule in locals: the stores into out cannot then be taken to change it.
    const std::uint64_t *a = rule.a, *b = rule.b, *keep = rule.keep, *marks = rule.marks;
    const std::uint8_t* kept = rule.kept;
    std::uint8_t* marks_out = rule.marks_out;
    std::uint64_t* const changed_out = rule.changed;
    const __m128i value_a = _mm_set1_epi8(static_cast<char>(rule.value_a));
    const __m128i value_b = _mm_set1_epi8(static_cast<char>(rule.value_b));
    const __m128i ones = _mm_set1_epi8(1);
    // The inner loop tests only the first cell of each vector; this guarantees that the other 15
    // lie in the grid as well.
    static_assert(FIELD_CELLS % 16 == 0, "whole vectors of 16 cells");
    for (int k = 0; k < WORDS; ++k) {
        const std::uint64_t a_bits = word_of(a, k), b_bits = word_of(b, k), keep_bits = word_of(keep, k);
        const std::uint64_t mark_bits = word_of(marks, k);
        std::uint64_t changed = 0;
        for (int q = 0; q < 4 && 64 * k + 16 * q < FIELD_CELLS; ++q) {
            const int at = 64 * k + 16 * q, shift = 16 * q;
            __m128i bytes = _mm_or_si128(_mm_and_si128(bytes_of_mask16(a_bits >> shift), value_a),
                                         _mm_and_si128(bytes_of_mask16(b_bits >> shift), value_b));
            if (keep != nullptr)
                bytes = _mm_or_si128(bytes, _mm_and_si128(bytes_of_mask16(keep_bits >> shift), load16(kept + at)));
            // The result is dropped: the changed bits are taken from the second grid alone.
            store_if_changed(out + at, bytes);
            if (second_grid != nullptr)
                changed |= store_if_changed(second_grid + at, bytes) << shift;
            if (marks != nullptr)
                store_if_changed(marks_out + at, _mm_and_si128(bytes_of_mask16(mark_bits >> shift), ones));
        }
        if (changed_out != nullptr)
            changed_out[k] = changed;
    }
}

void differing_bits_sse2(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out)
{
    for (int k = 0; k < WORDS; ++k) {
        std::uint64_t same = 0;
        int j = 0;
        for (; j < 4 && 64 * k + 16 * j < FIELD_CELLS; ++j)
            same |= mask16(load16(a + 64 * k + 16 * j), load16(b + 64 * k + 16 * j)) << (16 * j);
        // After the loop j is the number of vectors read. A full word has 4 and keeps all bits; a
        // last word of one vector keeps the low 16.
        out[k] = ~same & (j == 4 ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * j)) - 1);
    }
}
#endif
