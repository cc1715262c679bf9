// The byte grids to bit planes and back, in every instruction set the
// processor can run, each forced in turn: every byte value at every cell of
// the grid (so at every place in a vector, at every word edge and in the
// grid's last, partly filled vector), and nothing written past the grid or
// the planes' cells. Then the byte step itself in each set against the plain
// reference of the rules, with every byte value in the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"
#include "tests/each_vector_code.h"
#include "tests/reference_rules.h"

namespace {

using Grid = std::vector<std::uint8_t>;

// Room past the grid, filled with a guard byte that must stay.
constexpr int GUARD = 64;
constexpr std::uint8_t GUARD_BYTE = 0x5A;

// Round t of 256: cell k holds (37 k + k / 64 + t) mod 256, so over the
// rounds every cell holds every byte value once, and within a round
// neighbouring cells and words differ.
Grid round_grid(int t)
{
    Grid g(FIELD_CELLS + GUARD, GUARD_BYTE);
    for (int k = 0; k < FIELD_CELLS; ++k)
        g[k] = static_cast<std::uint8_t>(37 * k + k / 64 + t);
    return g;
}

// A plane of random words, the words round the cells too.
void random_plane(Plane p, std::mt19937& random)
{
    for (int w = 0; w < PLANE_WORDS; ++w)
        p[w] = random() | std::uint64_t{random()} << 32;
}

// The plane of the cells for which `is` holds, as bits, compared whole.
template <typename Is>
::testing::AssertionResult plane_is(const Plane p, Is is, const char* what)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        if (index_bit(p, k) != is(k))
            return ::testing::AssertionFailure() << what << ": cell " << k << " is " << index_bit(p, k);
    for (int w = 0; w < FIRST_WORD; ++w)
        if (p[w] != 0)
            return ::testing::AssertionFailure() << what << ": word " << w << " before the cells";
    for (int k = FIELD_CELLS; k < 64 * (CELL_WORDS + PLANE_PAD); ++k)
        if (index_bit(p, k))
            return ::testing::AssertionFailure() << what << ": bit " << k << " past the cells";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult guard_kept(const Grid& g, const char* what)
{
    for (int k = FIELD_CELLS; k < FIELD_CELLS + GUARD; ++k)
        if (g[k] != GUARD_BYTE)
            return ::testing::AssertionFailure() << what << ": written past the grid at " << k;
    return ::testing::AssertionSuccess();
}

class Planes : public ForcedVectorCode {};

TEST_P(Planes, EveryByteValueAtEveryCellAnswersEachQuestion)
{
    for (int t = 0; t < 256; ++t) {
        SCOPED_TRACE("round " + std::to_string(t));
        const Grid g = round_grid(t);
        static Plane live, red, green;
        for (Plane* p : {&live, &red, &green})
            std::memset(*p, 0xA5, sizeof(Plane));  // every word must be written
        // The copy made in the same pass, over a grid that agrees with it in
        // some cells and not in others.
        Grid copy = round_grid(t + t % 2);
        pack_planes(g.data(), LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, copy.data());
        ASSERT_TRUE(plane_is(live, [&](int k) { return g[k] != 0; }, "live"));
        ASSERT_TRUE(plane_is(red, [&](int k) { return g[k] == RED; }, "red"));
        ASSERT_TRUE(plane_is(green, [&](int k) { return g[k] == GREEN; }, "green"));
        ASSERT_TRUE(std::equal(g.begin(), g.begin() + FIELD_CELLS, copy.begin())) << "the copy";
        ASSERT_TRUE(guard_kept(copy, "the copy"));
    }
}

TEST_P(Planes, OnlyThePlanesAskedForAreWritten)
{
    const Grid g = round_grid(1);
    for (unsigned kinds = 1; kinds < 8; ++kinds) {
        SCOPED_TRACE("kinds " + std::to_string(kinds));
        static Plane planes[3], untouched;
        for (Plane& p : planes)
            std::memset(p, 0xA5, sizeof(Plane));
        std::memset(untouched, 0xA5, sizeof(Plane));
        pack_planes(g.data(), kinds, planes[0], planes[1], planes[2]);
        const std::uint8_t values[3] = {0, RED, GREEN};
        for (int i = 0; i < 3; ++i) {
            if (kinds & (1u << i))
                ASSERT_TRUE(plane_is(
                    planes[i], [&](int k) { return i == 0 ? g[k] != 0 : g[k] == values[i]; }, "asked for"));
            else
                ASSERT_EQ(std::memcmp(planes[i], untouched, sizeof(Plane)), 0) << "plane " << i << " not asked for";
        }
    }
}

TEST_P(Planes, DifferingCellsAreTheBytesThatDiffer)
{
    for (int t = 0; t < 256; ++t) {
        SCOPED_TRACE("round " + std::to_string(t));
        const Grid a = round_grid(t);
        // Every cell in turn equal, or differing in one of its eight bits.
        Grid b = a;
        for (int k = 0; k < FIELD_CELLS; ++k)
            if ((k * 13 + t) % 3 != 0)
                b[k] ^= static_cast<std::uint8_t>(1u << ((k + t) % 8));
        static Plane d;
        std::memset(d, 0xA5, sizeof d);
        differing_cells(a.data(), b.data(), d);
        ASSERT_TRUE(plane_is(d, [&](int k) { return a[k] != b[k]; }, "differing"));
    }
}

TEST_P(Planes, AnEmptyGridIsOneWithoutANonZeroByteAnywhere)
{
    Grid g(FIELD_CELLS + GUARD, 0);
    g[FIELD_CELLS] = 1;  // past the grid: not looked at
    EXPECT_TRUE(grid_is_empty(g.data()));
    for (int k = 0; k < FIELD_CELLS; ++k) {
        g[k] = static_cast<std::uint8_t>(1u << (k % 8));
        ASSERT_FALSE(grid_is_empty(g.data())) << "byte " << int(g[k]) << " at " << k;
        g[k] = 0;
    }
}

TEST_P(Planes, AGridHoldsOnlyCellsUntilOneByteIsAnotherValue)
{
    // Every cell EMPTY, RED or GREEN, each at every place.
    for (int t = 0; t < 3; ++t) {
        Grid g(FIELD_CELLS + GUARD, 7);  // past the grid: not looked at
        for (int k = 0; k < FIELD_CELLS; ++k)
            g[k] = static_cast<std::uint8_t>((k + t) % 3);
        ASSERT_TRUE(holds_only_cells(g.data())) << "round " << t;
    }
    // One other byte among them: every value at each place of a lane and a
    // word, at the word edges and in the grid's last word; one value, in
    // turn, at every other place.
    Grid g(FIELD_CELLS, EMPTY);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        const bool every_value = k < 64 || k >= FIELD_CELLS - 64 || k % 64 == 0 || k % 64 == 63;
        g[(k + 1) % FIELD_CELLS] = RED, g[(k + FIELD_CELLS - 1) % FIELD_CELLS] = GREEN;
        for (int v = every_value ? 3 : 3 + k % 253; v < 256 && (every_value || v == 3 + k % 253); ++v) {
            g[k] = static_cast<std::uint8_t>(v);
            ASSERT_FALSE(holds_only_cells(g.data())) << "byte " << v << " at " << k;
        }
        g[k] = g[(k + 1) % FIELD_CELLS] = g[(k + FIELD_CELLS - 1) % FIELD_CELLS] = EMPTY;
    }
}

TEST_P(Planes, UnpackingWritesValuesAndKeptBytes)
{
    // The rules the engine gives, RED and GREEN (with the kept bytes of the
    // one-race full scan), and values whose bits overlap, where the bytes of
    // both strings and the kept byte are OR-ed.
    struct Values {
        std::uint8_t a, b;
    };
    std::mt19937 random(7);
    static Plane a, b, keep, changed;
    for (Values v : {Values{RED, GREEN}, Values{9, 0x30}})
        for (bool with_b : {false, true})
            for (bool with_keep : {false, true})
                for (bool into_kept : {false, true})  // out is the kept grid itself, as in a step
                    for (int t = 0; t < 256; t += with_keep && into_kept ? 1 : 37) {
                        SCOPED_TRACE("values " + std::to_string(v.a) + ", " + std::to_string(v.b) + ", b " +
                                     (with_b ? "yes" : "no") + ", keep " + (with_keep ? "yes" : "no") +
                                     ", into kept " + (into_kept ? "yes" : "no") + ", round " + std::to_string(t));
                        for (Plane* p : {&a, &b, &keep})
                            random_plane(*p, random);  // bits past the cells too: ignored
                        const Grid kept = round_grid(t);
                        Grid other = round_grid(t + 1);
                        Grid out = into_kept ? kept : other;
                        const Grid before = out;
                        std::memset(changed, 0xA5, sizeof changed);
                        unpack_planes({.a = a,
                                       .value_a = v.a,
                                       .b = with_b ? b : nullptr,
                                       .value_b = v.b,
                                       .keep = with_keep ? keep : nullptr,
                                       .kept = into_kept ? out.data() : kept.data(),
                                       .changed = changed},
                                      out.data());
                        auto expected = [&](int k) {
                            std::uint8_t e = index_bit(a, k) ? v.a : 0;
                            if (with_b && index_bit(b, k))
                                e |= v.b;
                            if (with_keep && index_bit(keep, k))
                                e |= kept[k];
                            return e;
                        };
                        for (int k = 0; k < FIELD_CELLS; ++k)
                            ASSERT_EQ(out[k], expected(k)) << "cell " << k;
                        ASSERT_TRUE(plane_is(changed, [&](int k) { return before[k] != expected(k); }, "changed"));
                        ASSERT_TRUE(guard_kept(out, "out"));
                    }
}

TEST_P(Planes, UnpackingWithoutChangedWritesTheSameBytes)
{
    std::mt19937 random(8);
    static Plane a, b;
    random_plane(a, random), random_plane(b, random);
    Grid out = round_grid(3);
    unpack_planes({.a = a, .value_a = RED, .b = b, .value_b = GREEN}, out.data());
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(out[k], (index_bit(a, k) ? RED : 0) | (index_bit(b, k) ? GREEN : 0)) << "cell " << k;
    EXPECT_TRUE(guard_kept(out, "out"));
}

// The byte step in each instruction set, generation after generation,
// against the plain reference of the rules: every byte value in the field,
// under every rule setting.
// The keyed sum of the history's hash, against the sum worked out word by
// word: each set, whatever its lane width, gives the same, carries between
// the halves and the wrap of the sum included (words and keys near 2^32 and
// 2^64, and random ones; the second string's keys twisted).
TEST_P(Planes, TheKeyedSumIsTheSumOfEachWordsHalvesMultiplied)
{
    constexpr int WORDS = 104;
    constexpr std::uint32_t TWIST = 0x6A09E667u;
    std::mt19937_64 random(9);
    for (int round = 0; round < 64; ++round) {
        std::uint64_t first[WORDS], second[WORDS], keys[WORDS];
        for (int j = 0; j < WORDS; ++j) {
            const bool edge = round % 4 == 0;
            first[j] = edge ? ~std::uint64_t{0} - j : random();
            second[j] = edge ? std::uint64_t{0xFFFFFFFFu} + j : random();
            keys[j] = edge ? ~std::uint64_t{0} : random();
        }
        std::uint64_t expected = 0;
        for (int j = 0; j < WORDS; ++j) {
            for (int s = 0; s < 2; ++s) {
                const std::uint64_t w = s == 0 ? first[j] : second[j];
                const std::uint32_t twist = s == 0 ? 0 : TWIST;
                const std::uint32_t key_low = std::uint32_t(keys[j]), key_high = std::uint32_t(keys[j] >> 32);
                const std::uint64_t low = std::uint32_t(std::uint32_t(w) + (key_low ^ twist));
                const std::uint64_t high = std::uint32_t(std::uint32_t(w >> 32) + (key_high ^ twist));
                expected += low * high;
            }
        }
        ASSERT_EQ(keyed_sum(first, second, keys, WORDS), expected) << "round " << round;
    }
}

TEST_P(Planes, ByteStepsFollowTheReference)
{
    const StepRules settings[] = {{.two_races = false, .turbo = false},
                                  {.two_races = false, .turbo = true},
                                  {.two_races = true, .turbo = false},
                                  {.two_races = true, .turbo = true, .foe_allowance = 1}};
    for (const StepRules& rules : settings) {
        SCOPED_TRACE(std::string(rules.two_races ? "two races" : "one race") + (rules.turbo ? ", turbo" : ""));
        // A random field with every byte value in it, more of them live than not.
        std::mt19937 random(6);
        for (int k = 0; k < FIELD_CELLS; ++k)
            field[k] = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : random() % 3);
        for (int v = 0; v < 256; ++v)
            field[(v * 39) % FIELD_CELLS] = static_cast<std::uint8_t>(v);
        for (int g = 0; g < 30; ++g) {
            static Field expected;
            reference_generation(field, expected, rules);
            step_field(rules, nullptr, nullptr);
            for (int k = 0; k < FIELD_CELLS; ++k)
                ASSERT_EQ(field[k], expected[k]) << "generation " << g + 1 << ", cell " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Planes, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

}  // namespace
