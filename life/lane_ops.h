// The lane operations the generation kernel (life/lane_kernel.h) and the
// conversions between bytes and bits (life/cell_bits_lanes.h) are written
// over. The file of an instruction set defines, before the include:
//   Lanes       the vector type: LANE_WORDS 64-bit words, or as many bytes
//               8 times over; with the ordinary operators & | ^ ~ << >>
//               working on its words;
//   LANE_WORDS  1, 2, 4 or 8;
//   LANE_CODE   the attribute that compiles a function for the set (or nothing);
//   equal_bytes(a, b)    bit i set where byte i of a and of b are equal,
//                        LANE_BYTES bits, those above them 0;
//   bytes_where(bits, v) byte i of v where bit i of bits is set, 0 where
//                        not (bits above LANE_BYTES ignored);
//   halves_product(v)    each word's low 32-bit half times its high half,
//                        as 64-bit words;
//   nonzero_words(v)     bit i set where word i of v is not 0, LANE_WORDS
//                        bits, those above them 0;
// and includes it inside a namespace of its own, so that each set's copies
// of these functions stay apart. The rest is the same for every set.
#pragma once

#define LANE_INLINE inline __attribute__((always_inline))

constexpr int LANE_BYTES = 8 * LANE_WORDS;

LANE_CODE LANE_INLINE Lanes load(const std::uint64_t* at)
{
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

LANE_CODE LANE_INLINE void store(std::uint64_t* at, Lanes v) { std::memcpy(at, &v, sizeof v); }

LANE_CODE LANE_INLINE Lanes load_bytes(const std::uint8_t* at)
{
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

LANE_CODE LANE_INLINE void store_bytes(std::uint8_t* at, Lanes v) { std::memcpy(at, &v, sizeof v); }

// Every byte of the lanes `value`.
LANE_CODE LANE_INLINE Lanes every_byte(std::uint8_t value)
{
    Lanes v;
    std::memset(&v, value, sizeof v);
    return v;
}

LANE_CODE LANE_INLINE bool none_set(Lanes v)
{
    if constexpr (LANE_WORDS == 8)
        return nonzero_words(v) == 0;  // one test of the words, not seven ORs of them taken out
    std::uint64_t words[LANE_WORDS];
    std::memcpy(words, &v, sizeof v);
    std::uint64_t any = 0;
    for (std::uint64_t w : words)
        any |= w;
    return any == 0;
}
