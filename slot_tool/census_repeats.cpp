// A census's look for a repeat: a table of chains by hash, planes kept
// every KEPT_EVERY-th generation.
#include "slot_tool/census_repeats.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
// Numbers are moved down by this much when the next would be the largest.
constexpr std::int32_t MOVED_DOWN = CensusRepeats::LARGEST_NUMBER - 2 * CensusRepeats::DEPTH;
static_assert(MOVED_DOWN % CensusRepeats::DEPTH == 0, "a generation's entries stay where they are");

bool same_plane(const BitPlane& a, const BitPlane& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether soup generation e is cells: made again from the planes kept at
// or before it.
bool generation_is(CensusRepeats& c, std::int64_t e, const BitField& cells)
{
    const std::int64_t base = e - e % CensusRepeats::KEPT_EVERY;
    const BitField* at = &c.kept[base / CensusRepeats::KEPT_EVERY % CensusRepeats::KEPT_SLOTS];
    for (std::int64_t k = base; k < e; ++k) {
        BitField& to = c.again[(k - base) % 2];
        step_bits(c.rules, *at, to, nullptr);
        at = &to;
    }
    return same_plane(at->red, cells.red) && (c.red_only || same_plane(at->green, cells.green));
}

// Every number held made MOVED_DOWN smaller; those that fall below 0 are
// more than DEPTH back, and go.
void move_down(CensusRepeats& c)
{
    auto moved = [](std::int32_t n) { return n >= MOVED_DOWN ? n - MOVED_DOWN : -1; };
    for (std::int32_t& n : c.bucket_latest)
        n = moved(n);
    for (std::int32_t& n : c.chained_before)
        n = moved(n);
    c.next -= MOVED_DOWN;
    c.first = c.first >= MOVED_DOWN ? c.first - MOVED_DOWN : 0;
}
}  // namespace

void census_repeats_start(CensusRepeats& c, const StepRules& rules, bool red_only)
{
    if (!c.made) {
        std::fill(std::begin(c.bucket_latest), std::end(c.bucket_latest), -1);
        c.made = true;
    }
    // A field of RED cells alone keeps no green plane: those it is made
    // again from and into are empty.
    if (red_only && !c.greens_clear) {
        for (BitField& f : c.kept)
            f.green = {};
        for (BitField& f : c.again)
            f.green = {};
    }
    c.greens_clear = red_only;
    c.first = c.next;
    c.rules = rules;
    c.red_only = red_only;
}

std::int64_t census_repeats_add(CensusRepeats& c, std::int64_t g, const BitField& cells, std::uint64_t hash)
{
    if (g % CensusRepeats::KEPT_EVERY == 0) {
        BitField& keep = c.kept[g / CensusRepeats::KEPT_EVERY % CensusRepeats::KEPT_SLOTS];
        keep.red = cells.red;
        if (!c.red_only)
            keep.green = cells.green;
    }
    if (c.next == CensusRepeats::LARGEST_NUMBER)
        move_down(c);
    // Soup generation g is number c.next; the soup's first, c.first, is g
    // back or, moved down, 0 (what lies before it is then DEPTH back).
    const std::int32_t number = c.next, lowest = std::max(c.first, number - (CensusRepeats::DEPTH - 1));
    const std::uint32_t check = static_cast<std::uint32_t>(hash >> 32);
    const std::uint32_t bucket = static_cast<std::uint32_t>(hash) & (CensusRepeats::BUCKETS - 1);
    for (std::int32_t e = c.bucket_latest[bucket]; e >= lowest; e = c.chained_before[e % CensusRepeats::DEPTH])
        if (c.checks[e % CensusRepeats::DEPTH] == check && generation_is(c, g - (number - e), cells))
            return g - (number - e);
    c.checks[number % CensusRepeats::DEPTH] = check;
    c.chained_before[number % CensusRepeats::DEPTH] = c.bucket_latest[bucket];
    c.bucket_latest[bucket] = number;
    c.next = number + 1;
    return -1;
}
