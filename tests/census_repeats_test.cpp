// A census's look for repeats: its hash and counts against plain code and
// the engine's counts, in every instruction set; its answers the same when
// every hash collides, and when its numbers are moved down mid-soup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "each_vector_code.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "named_case.h"
#include "slot_tool/census_hash.h"
#include "slot_tool/census_repeats.h"
#include "slot_tool/census_soup.h"

namespace {

struct Cell {
    int x, y;
    std::uint8_t race;
};

BitField field_of(const std::vector<Cell>& cells)
{
    static Field grid;
    std::memset(grid, EMPTY, sizeof grid);
    for (const Cell& c : cells)
        grid[cell_index(c.x, c.y)] = c.race;
    BitField f;
    bits_of_field(grid, f);
    return f;
}

BitField soup(std::int64_t index, bool two_races)
{
    static Field grid;
    make_soup(11, index, 3500, two_races, grid);
    BitField f;
    bits_of_field(grid, f);
    return f;
}

class CensusHashIn : public ForcedVectorCode {};

// The counts are the engine's, the flags exact, every set's values the
// plain code's, and a field hashes the same with its green plane read or
// known empty.
TEST_P(CensusHashIn, CountsFlagsAndValuesOfEveryField)
{
    const std::vector<BitField> fields = {
        field_of({}),
        field_of({{0, 0, RED}}),
        field_of({{99, 99, GREEN}}),
        field_of({{3, 63, RED}, {3, 64, GREEN}, {57, 99, RED}}),
        soup(0, false),
        soup(1, true),
    };
    const CensusHashing hashing = census_hashing();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        const BitField& f = fields[i];
        const int red = population_of(f.red), green = population_of(f.green);
        const CountedHash h = hashing(f, false), plain = census_hash_plain(f, false);
        EXPECT_EQ(h.red, red);
        EXPECT_EQ(h.green, green);
        EXPECT_EQ(h.hash.empty, red + green == 0);
        EXPECT_EQ(h.hash.green_empty, green == 0);
        EXPECT_EQ(h.hash.hash, plain.hash.hash);
        if (green == 0) {
            const CountedHash known = hashing(f, true);
            EXPECT_EQ(known.hash.hash, h.hash.hash);
            EXPECT_EQ(known.red, red);
            EXPECT_EQ(census_hash_plain(f, true).hash.hash, h.hash.hash);
        }
    }
    // A cell moved, or of the other race, changes the hash.
    EXPECT_NE(hashing(fields[1], false).hash.hash, hashing(field_of({{0, 1, RED}}), false).hash.hash);
    EXPECT_NE(hashing(fields[1], false).hash.hash, hashing(field_of({{0, 0, GREEN}}), false).hash.hash);
}

INSTANTIATE_TEST_SUITE_P(Census, CensusHashIn, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

// The answers for each generation of a run from start, until the first
// repeat or `most` generations: with the census's hash, with the numbers
// starting just below the largest (moved down mid-run), and for the first
// COLLIDING generations with one hash for all (each look then makes again
// and compares every generation held).
constexpr std::int64_t COLLIDING = 120;
struct Answers {
    std::vector<std::int64_t> hashed, colliding, moved;
};

Answers answers_of(const BitField& start, const StepRules& rules, bool red_only, std::int64_t most)
{
    static CensusRepeats hashed, colliding, moved;
    static BitField fields[2];
    const CensusHashing hashing = census_hashing();
    moved.next = CensusRepeats::LARGEST_NUMBER - 300;
    census_repeats_start(hashed, rules, red_only);
    census_repeats_start(colliding, rules, red_only);
    census_repeats_start(moved, rules, red_only);
    Answers a;
    fields[0] = start;
    for (std::int64_t g = 0; g <= most; ++g) {
        const BitField& now = fields[g % 2];
        const std::uint64_t hash = hashing(now, red_only).hash.hash;
        a.hashed.push_back(census_repeats_add(hashed, g, now, hash));
        if (g < COLLIDING)
            a.colliding.push_back(census_repeats_add(colliding, g, now, 0));
        a.moved.push_back(census_repeats_add(moved, g, now, hash));
        if (a.hashed.back() >= 0)
            break;
        step_bits(rules, now, fields[(g + 1) % 2], nullptr);
    }
    return a;
}

struct RepeatCase : NamedCase {
    BitField start;
    StepRules rules;
    std::int64_t settled, period;  // period 0: none within the generations
    std::int64_t most;
};

class CensusRepeatsIn : public ForcedVectorCode {};

TEST_P(CensusRepeatsIn, LatestEqualGenerationWhateverTheHashesAndNumbers)
{
    const BitField glider = field_of({{1, 0, RED}, {2, 1, RED}, {0, 2, RED}, {1, 2, RED}, {2, 2, RED}});
    const RepeatCase cases[] = {
        {{"blinker"}, field_of({{50, 49, RED}, {50, 50, RED}, {50, 51, RED}}), {}, 0, 2, 100},
        // Row of four: a 2 x 3 block, then a beehive that stays.
        {{"row_to_beehive"}, field_of({{30, 30, RED}, {31, 30, RED}, {32, 30, RED}, {33, 30, RED}}), {}, 2, 1, 100},
        {{"glider_round_the_torus"}, glider, {}, 0, 400, 500},
        {{"glider_not_yet_round"}, glider, {}, 0, 0, 399},
        {{"two_race_soup"}, soup(2, true), {.two_races = true, .turbo = true}, 0, 0, 300},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool red_only = plane_is_empty(c.start.green);
        const Answers a = answers_of(c.start, c.rules, red_only, c.most);
        const std::size_t compared = std::min(a.hashed.size(), std::size_t{COLLIDING});
        EXPECT_EQ(a.colliding, std::vector<std::int64_t>(a.hashed.begin(), a.hashed.begin() + compared));
        EXPECT_EQ(a.moved, a.hashed);
        if (c.period == 0) {
            EXPECT_EQ(static_cast<std::int64_t>(a.hashed.size()), c.most + 1);
            EXPECT_EQ(a.hashed.back(), -1);
        } else {
            EXPECT_EQ(static_cast<std::int64_t>(a.hashed.size()), c.settled + c.period + 1);
            EXPECT_EQ(a.hashed.back(), c.settled);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Census, CensusRepeatsIn, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

}  // namespace
