// Whether a soup's generation repeats one of the GENERATIONS_REMEMBERED - 1
// before it, for the census alone: a census asks only that of each
// generation, once, in order, and stops at the first repeat, so it keeps
// of a generation half its hash and a link, and every KEPT_EVERY-th
// generation's planes, in tables small enough for the processor's nearest
// cache. A generation whose hash matches is made again from the planes
// kept at or before it and compared whole: a hash that collides costs a
// comparison, never an answer.
#pragma once
#include <cstdint>

#include "life/bit_field.h"
#include "slot_tool/census_soup.h"

struct CensusRepeats {
    static constexpr std::int32_t DEPTH = GENERATIONS_REMEMBERED;
    static constexpr std::int32_t KEPT_EVERY = 64;
    static constexpr std::int32_t KEPT_SLOTS = DEPTH / KEPT_EVERY + 1;
    static constexpr std::int32_t BUCKETS = 2 * DEPTH;
    static constexpr std::int32_t LARGEST_NUMBER = std::int32_t{1} << 30;
    // Generations are numbered on from soup to soup, so that nothing is
    // cleared: what lies before the soup's first, or DEPTH or more back,
    // is never looked at. Generation n's entries are at n % DEPTH. The
    // numbers are 32 bits: when the next would be LARGEST_NUMBER, every
    // number held is moved down.
    std::uint32_t checks[DEPTH];         // the high half of its hash
    std::int32_t chained_before[DEPTH];  // the generation before it in its bucket
    std::int32_t bucket_latest[BUCKETS];  // -1: none
    BitField kept[KEPT_SLOTS];  // soup generation g's (g % KEPT_EVERY == 0) at g / KEPT_EVERY % KEPT_SLOTS
    BitField again[2];
    std::int32_t next = 0, first = 0;
    StepRules rules;
    bool red_only = false;
    bool made = false;
    bool greens_clear = false;  // the green planes of kept and again are empty
};

// A new soup, each generation the step under rules of the one before (a
// field of RED cells alone: red_only).
void census_repeats_start(CensusRepeats& c, const StepRules& rules, bool red_only);
// Soup generation g (0, 1, 2 ... in turn) is cells, whose hash is hash:
// the latest earlier soup generation within DEPTH - 1 of it equal to it,
// or -1.
std::int64_t census_repeats_add(CensusRepeats& c, std::int64_t g, const BitField& cells, std::uint64_t hash);
