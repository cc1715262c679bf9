// The history of generations on its own: what it keeps when it is full,
// fields with other bytes than the three cell values, places kept for later,
// and the repeats it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstring>

#include <random>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "time/history.h"

namespace {
// A field that tells its number n apart from every other: bits of n in
// cells, value RED or GREEN, or `other` (a byte beyond GREEN) for whole ones.
void numbered(Field f, std::uint32_t n, std::uint8_t other = 0)
{
    std::memset(f, EMPTY, FIELD_CELLS);
    for (int b = 0; b < 20; ++b)
        if (n >> b & 1)
            f[b * 37] = b % 2 ? RED : GREEN;
    f[9999] = other;
}

Field f, out;

// A grid's red and green planes in index order, one after the other.
std::vector<std::uint64_t> index_planes_of_grid(const std::uint8_t* grid)
{
    static BitField b;
    bits_of_field(grid, b);
    static Plane red, green;
    index_planes_of(b, red, green);
    std::vector<std::uint64_t> got(red + FIRST_WORD, red + END_WORD);
    got.insert(got.end(), green + FIRST_WORD, green + END_WORD);
    return got;
}

TEST(History, KeepsTheFirstAndTheLatestWhenFull)
{
    constexpr std::uint32_t MORE = 50;
    numbered(f, 0);
    history_start(f, 100);
    for (std::uint32_t n = 1; n <= HISTORY_GENERATIONS + MORE; ++n) {
        numbered(f, n);
        history_record(f, 100 + n);
    }
    EXPECT_EQ(history_length(), HISTORY_GENERATIONS);
    std::uint32_t step = 0;
    // Back through every generation kept, each as it was recorded.
    for (std::uint32_t n = HISTORY_GENERATIONS + MORE - 1; n > MORE; --n) {
        ASSERT_TRUE(history_back(out, step));
        numbered(f, n);
        ASSERT_EQ(step, 100 + n);
        ASSERT_EQ(std::memcmp(out, f, FIELD_CELLS), 0) << "generation " << n;
    }
    // From the oldest kept straight to the first.
    ASSERT_TRUE(history_back(out, step));
    numbered(f, 0);
    EXPECT_EQ(step, 100u);
    EXPECT_EQ(std::memcmp(out, f, FIELD_CELLS), 0);
    EXPECT_FALSE(history_back(out, step)) << "nothing before the first";
    EXPECT_LE(history_bytes(), std::size_t{32} << 20);
}

TEST(History, FieldsWithOtherBytesComeBackWhole)
{
    numbered(f, 0, 200);
    history_start(f, 0);
    for (std::uint32_t n = 1; n <= HISTORY_WHOLE_FIELDS + 20; ++n) {
        numbered(f, n, static_cast<std::uint8_t>(3 + n % 250));
        history_record(f, n);
    }
    EXPECT_GE(history_length(), 1000u < HISTORY_WHOLE_FIELDS ? 1000u : HISTORY_WHOLE_FIELDS - 1);
    std::uint32_t step = 0;
    ASSERT_TRUE(history_back(out, step));
    numbered(f, HISTORY_WHOLE_FIELDS + 19, static_cast<std::uint8_t>(3 + (HISTORY_WHOLE_FIELDS + 19) % 250));
    EXPECT_EQ(std::memcmp(out, f, FIELD_CELLS), 0);
    ASSERT_TRUE(history_go_first(out, step));
    numbered(f, 0, 200);
    EXPECT_EQ(std::memcmp(out, f, FIELD_CELLS), 0);
    EXPECT_LE(history_bytes(), std::size_t{32} << 20) << "every whole copy made";
}

TEST(History, RepeatsAreFoundByTheWholeField)
{
    // Fields that differ only in a byte beyond GREEN have the same planes.
    numbered(f, 7, 3);
    history_start(f, 0);
    numbered(f, 7, 4);
    history_record(f, 1);
    std::uint32_t earlier = 99;
    EXPECT_FALSE(history_repeat(earlier));
    numbered(f, 8);
    history_record(f, 2);
    numbered(f, 7, 3);
    history_record(f, 3);
    ASSERT_TRUE(history_repeat(earlier));
    EXPECT_EQ(earlier, 0u);
    numbered(f, 8);
    history_record(f, 4);
    ASSERT_TRUE(history_repeat(earlier));
    EXPECT_EQ(earlier, 2u);
    EXPECT_EQ(history_cycle_start(earlier), 2u) << "step 1 is not step 4 less the period";
}

// Generations recorded as a run records them, from the cells each step
// changed, come back byte for byte: RED alone, both races, and a still
// field longer than the history, whose one set of planes moves along as
// the oldest generations go.
TEST(History, GenerationsRecordedFromTheChangedCellsComeBackExactly)
{
    struct Case {
        const char* name;
        bool two_races;
        unsigned steps;
    };
    for (const Case& c : {Case{"red soup", false, 300}, Case{"two-race soup", true, 300},
                          Case{"still field", false, HISTORY_GENERATIONS + 40}}) {
        std::mt19937 random(5);
        for (int k = 0; k < FIELD_CELLS; ++k)
            field[k] = random() % 100 < 35 ? (c.two_races && random() % 2 ? GREEN : RED) : EMPTY;
        if (c.steps > 1000) {
            std::memset(field, EMPTY, FIELD_CELLS);
            field[0] = field[1] = field[100] = field[101] = RED;  // a block across no seam
        }
        StepRules rules;
        rules.two_races = c.two_races;
        static Plane changed;
        std::vector<std::vector<std::uint8_t>> kept;
        history_start(field, 0);
        for (unsigned n = 1; n <= c.steps; ++n) {
            step_field(rules, nullptr, changed);
            history_record(field, n);
            kept.emplace_back(field, field + FIELD_CELLS);
        }
        std::uint32_t earlier = 0;
        if (c.steps > 1000) {
            ASSERT_TRUE(history_repeat(earlier)) << c.name;
            EXPECT_EQ(earlier, c.steps - 1);
        }
        std::uint32_t step = 0;
        unsigned back = 0;
        while (history_back(out, step) && step > 0) {
            ++back;
            ASSERT_EQ(std::memcmp(out, kept[step - 1].data(), FIELD_CELLS), 0) << c.name << ", step " << step;
        }
        EXPECT_EQ(back, std::min(c.steps, HISTORY_GENERATIONS) - 1) << c.name;
    }
}

TEST(History, APlaceKeptForLaterMustStillHoldItsGeneration)
{
    numbered(f, 0);
    history_start(f, 0);
    for (std::uint32_t n = 1; n <= 5; ++n) {
        numbered(f, n);
        history_record(f, n);
    }
    HistoryPlace at_five = history_place();
    std::uint32_t step = 0;
    history_back(out, step);
    history_back(out, step);
    HistoryPlace at_three = history_place();
    ASSERT_TRUE(history_return(at_five, out, step));
    EXPECT_EQ(step, 5u);
    ASSERT_TRUE(history_return(at_three, out, step));
    // Forward from step 3 again: step 4 and on are new generations.
    numbered(f, 40);
    history_record(f, 4);
    numbered(f, 50);
    history_record(f, 5);
    EXPECT_FALSE(history_return(at_five, out, step)) << "step 5 of the dropped line is gone";
    EXPECT_TRUE(history_at_cursor(f, 5));
    EXPECT_FALSE(history_at_cursor(f, 6));
    EXPECT_TRUE(history_return(at_three, out, step));
}
// Generations recorded as a run in bits records them (most of them only
// as the rules of their step) come back exactly, through the whole history
// and after it has filled and let its oldest go; and the repeat found after
// each one is the latest equal generation, as a plain search finds it.
TEST(History, GenerationsOfARunComeBackExactlyAndTheirRepeatsAreTheLatest)
{
    struct Case {
        const char* name;
        bool two_races;
        bool turbo;
        std::uint32_t steps;
        std::uint32_t looked_back_every;  // 0: never; else one back and return to the last
    };
    // A run round a cycle (the glider's 400, the block's 1) is counted and
    // written as records only when asked for more than its repeat: going
    // back on the way writes those so far, and the run goes on after it.
    for (const Case& c : {Case{"red soup", false, false, HISTORY_GENERATIONS + 3 * HISTORY_KEPT_EVERY + 5, 0},
                          Case{"two-race soup, turbo", true, true, 700, 0},
                          Case{"glider", false, true, 3 * HISTORY_GENERATIONS + 500, 0},
                          Case{"glider, gone back to on the way", false, true, 3 * HISTORY_GENERATIONS + 500, 777},
                          Case{"block, gone back to on the way", false, false, 2 * HISTORY_GENERATIONS + 300, 4099}}) {
        std::mt19937 random(7);
        for (int k = 0; k < FIELD_CELLS; ++k)
            field[k] = random() % 100 < 35 ? (c.two_races && random() % 2 ? GREEN : RED) : EMPTY;
        if (std::strncmp(c.name, "glider", 6) == 0) {
            std::memset(field, EMPTY, FIELD_CELLS);
            for (int k : {cell_index(11, 10), cell_index(12, 11), cell_index(10, 12), cell_index(11, 12),
                          cell_index(12, 12)})
                field[k] = RED;
        }
        if (std::strncmp(c.name, "block", 5) == 0) {
            std::memset(field, EMPTY, FIELD_CELLS);
            for (int k : {cell_index(0, 0), cell_index(99, 0), cell_index(0, 99), cell_index(99, 99)})
                field[k] = RED;  // across both seams
        }
        StepRules rules;
        rules.two_races = c.two_races;
        rules.turbo = c.turbo;
        static BitField planes[2];
        static BitPlane changed;
        bits_of_field(field, planes[0]);
        // Each generation as the index-order planes, to compare with.
        std::vector<std::vector<std::uint64_t>> kept;
        auto keep = [&kept](const BitField& b) {
            static Plane red, green;
            index_planes_of(b, red, green);
            kept.emplace_back(red + FIRST_WORD, red + END_WORD);
            kept.back().insert(kept.back().end(), green + FIRST_WORD, green + END_WORD);
        };
        keep(planes[0]);
        std::map<std::vector<std::uint64_t>, std::uint32_t> latest{{kept[0], 0}};
        history_start(field, 0);
        std::uint32_t period = 0, rounds = 0;
        for (std::uint32_t n = 1; n <= c.steps; ++n) {
            BitField& from = planes[(n - 1) % 2];
            BitField& to = planes[n % 2];
            step_bits(rules, from, to, &changed);
            // As a run records it: at the gate when it goes round a cycle.
            const bool unchanged = plane_is_empty(changed);
            const bool round =
                history_round_goes_on(n, rules, unchanged) || history_record_bits(to, n, rules, unchanged);
            keep(to);
            // The latest equal one still in the history (the latest n - 1
            // besides the first), else the first.
            std::uint32_t earlier = 0, expected = 0;
            auto equal = latest.find(kept[n]);
            bool found = equal != latest.end() && n - equal->second < HISTORY_GENERATIONS;
            if (found) {
                expected = equal->second;
            } else if (kept[0] == kept[n]) {
                found = true;
                expected = 0;
            }
            latest[kept[n]] = n;
            ASSERT_EQ(history_repeat(earlier), found) << c.name << ", step " << n;
            if (found) {
                ASSERT_EQ(earlier, expected) << c.name << ", step " << n;
            }
            // Round a cycle: the same period as the generation before.
            if (round) {
                ASSERT_TRUE(found) << c.name << ", step " << n;
                ASSERT_EQ(n - expected, period) << c.name << ", step " << n;
            }
            period = found ? n - expected : 0;
            rounds += round;
            if (c.looked_back_every != 0 && n % c.looked_back_every == 0) {
                const HistoryPlace last = history_place();
                std::uint32_t step = 0;
                ASSERT_TRUE(history_back(out, step));
                ASSERT_EQ(step, n - 1) << c.name;
                ASSERT_EQ(index_planes_of_grid(out), kept[n - 1]) << c.name << ", back from step " << n;
                ASSERT_TRUE(history_return(last, out, step));
                ASSERT_EQ(step, n) << c.name;
                ASSERT_EQ(index_planes_of_grid(out), kept[n]) << c.name << ", step " << n;
            }
        }
        if (std::strncmp(c.name, "glider", 6) == 0 || std::strncmp(c.name, "block", 5) == 0) {
            EXPECT_GT(rounds, c.steps / 2) << c.name << ": most generations go round the cycle";
        }
        EXPECT_EQ(history_length(), std::min(c.steps, HISTORY_GENERATIONS)) << c.name;
        std::uint32_t step = 0;
        unsigned back = 0;
        while (history_back(out, step)) {
            ++back;
            ASSERT_TRUE(index_planes_of_grid(out) == kept[step]) << c.name << ", step " << step;
            // The record's hash is the field's: a later search finds it.
            static BitField b;
            bits_of_field(out, b);
            ASSERT_TRUE(history_at_cursor_bits(b, step)) << c.name << ", step " << step;
        }
        EXPECT_EQ(step, 0u) << c.name << ": back at the first";
        EXPECT_EQ(back, std::min(c.steps, HISTORY_GENERATIONS)) << c.name;
        EXPECT_LE(history_bytes(), std::size_t{32} << 20);
    }
}
}  // namespace

namespace {
// The step from which on a run has gone round its cycle stays what it was
// found to be, also after the generation it names has left the history and
// the user goes back through the cycle.
TEST(History, TheStartOfACycleStaysWhenItsGenerationHasLeftTheHistory)
{
    std::memset(field, EMPTY, FIELD_CELLS);
    for (int k : {cell_index(51, 49), cell_index(52, 49), cell_index(50, 50), cell_index(51, 50), cell_index(51, 51)})
        field[k] = RED;  // an R-pentomino
    StepRules rules;
    rules.turbo = false;
    static BitField planes[2];
    static BitPlane changed;
    bits_of_field(field, planes[0]);
    history_start(field, 0);
    // As the settled note asks: the start looked for when the period changes.
    std::uint32_t start = 0, period = 0;
    const std::uint32_t steps = 2 * HISTORY_GENERATIONS + 3000;
    for (std::uint32_t n = 1; n <= steps; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        const bool unchanged = plane_is_empty(changed);
        if (history_round_goes_on(n, rules, unchanged) || history_record_bits(planes[n % 2], n, rules, unchanged))
            continue;
        std::uint32_t earlier = 0;
        if (history_repeat(earlier) && n - earlier != period) {
            period = n - earlier;
            start = history_cycle_start(earlier);
        }
    }
    ASSERT_NE(period, 0u) << "the R-pentomino settles";
    ASSERT_LT(start + period + HISTORY_GENERATIONS, steps) << "its cycle began before the history's oldest generation";
    // The start is right: generation start repeats period later, the one before it does not.
    auto generation = [&](std::uint32_t g) {
        static BitField a, b;
        bits_of_field(field, a);
        for (std::uint32_t k = 0; k < g; ++k) {
            step_bits(rules, a, b, nullptr);
            a = b;
        }
        static Field grid;
        field_of_bits(a, grid);
        return std::vector<std::uint8_t>(grid, grid + FIELD_CELLS);
    };
    EXPECT_EQ(generation(start), generation(start + period));
    EXPECT_NE(generation(start - 1), generation(start - 1 + period));
    std::uint32_t step = steps;
    for (int back = 0; back <= 3; ++back) {
        if (back > 0) {
            ASSERT_TRUE(history_back(out, step));
        }
        std::uint32_t earlier = 0;
        ASSERT_TRUE(history_repeat(earlier)) << "step " << step;
        EXPECT_EQ(step - earlier, period) << "step " << step;
        EXPECT_EQ(history_cycle_start(earlier), start) << "step " << step;
    }
}
}  // namespace
