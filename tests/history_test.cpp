// The history of generations on its own: what it keeps when it is full,
// fields with other bytes than the three cell values, places kept for later,
// the repeats it finds, and the runs it records, longer than it is and
// switching rules, come back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "tests/each_vector_code.h"
#include "tests/named_case.h"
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

// Fields given as bytes, not as a run's steps, each keep their planes: the
// history holds the latest of them that its kept planes have room for, the
// first always.
TEST(History, KeepsTheFirstAndTheLatestFieldsGivenAsBytes)
{
    constexpr std::uint32_t GIVEN = 2000;
    numbered(f, 0);
    history_start(f, 100);
    for (std::uint32_t n = 1; n <= GIVEN; ++n) {
        numbered(f, n);
        history_record(f);
    }
    const std::uint32_t kept = history_length();
    EXPECT_GE(kept, HISTORY_GENERATIONS / HISTORY_KEPT_EVERY);
    EXPECT_LT(kept, GIVEN);
    std::uint32_t step = 0;
    // Back through every generation kept, each as it was recorded.
    for (std::uint32_t n = GIVEN - 1; n > GIVEN - kept; --n) {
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
    EXPECT_LE(history_bytes(), std::size_t{4} << 20);
}

TEST(History, FieldsWithOtherBytesComeBackWhole)
{
    numbered(f, 0, 200);
    history_start(f, 0);
    for (std::uint32_t n = 1; n <= HISTORY_WHOLE_FIELDS + 20; ++n) {
        numbered(f, n, static_cast<std::uint8_t>(3 + n % 250));
        history_record(f);
    }
    EXPECT_EQ(history_length(), HISTORY_WHOLE_FIELDS);
    std::uint32_t step = 0;
    for (std::uint32_t n = HISTORY_WHOLE_FIELDS + 19; n > 20; --n) {
        ASSERT_TRUE(history_back(out, step));
        numbered(f, n, static_cast<std::uint8_t>(3 + n % 250));
        ASSERT_EQ(step, n);
        ASSERT_EQ(std::memcmp(out, f, FIELD_CELLS), 0) << "generation " << n;
    }
    ASSERT_TRUE(history_back(out, step));
    numbered(f, 0, 200);
    EXPECT_EQ(std::memcmp(out, f, FIELD_CELLS), 0) << "the first";
    EXPECT_LE(history_bytes(), std::size_t{4} << 20) << "every whole copy made";
    // Their RED and GREEN cells, the first first.
    std::vector<std::pair<std::uint32_t, int>> seen;
    history_populations(
        [](void* context, std::uint32_t at, int red, int green) {
            static_cast<std::vector<std::pair<std::uint32_t, int>>*>(context)->emplace_back(at, red + 100 * green);
        },
        &seen);
    ASSERT_EQ(seen.size(), HISTORY_WHOLE_FIELDS + 1u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const std::uint32_t n = i == 0 ? 0 : std::uint32_t(20 + i);
        numbered(f, n, 200);
        int red = 0, green = 0;
        for (int k = 0; k < FIELD_CELLS; ++k)
            red += f[k] == RED, green += f[k] == GREEN;
        EXPECT_EQ(seen[i], std::make_pair(n, red + 100 * green)) << i;
    }
}

TEST(History, RepeatsAreFoundByTheWholeField)
{
    // Fields that differ only in a byte beyond GREEN have the same planes.
    numbered(f, 7, 3);
    history_start(f, 0);
    numbered(f, 7, 4);
    history_record(f);
    std::uint32_t earlier = 99;
    EXPECT_FALSE(history_repeat(earlier));
    numbered(f, 8);
    history_record(f);
    numbered(f, 7, 3);
    history_record(f);
    ASSERT_TRUE(history_repeat(earlier));
    EXPECT_EQ(earlier, 0u);
    numbered(f, 8);
    history_record(f);
    ASSERT_TRUE(history_repeat(earlier));
    EXPECT_EQ(earlier, 2u);
    EXPECT_EQ(history_cycle_start(earlier), 2u) << "step 1 is not step 4 less the period";
    numbered(f, 7, 4);
    history_record(f);
    ASSERT_TRUE(history_repeat(earlier)) << "a whole field, as step 1";
    EXPECT_EQ(earlier, 1u);
}

// Where a cycle began, looked for back through the history when it was
// not asked on the way: from step 1 on here, not from the first.
TEST(History, TheStartOfACycleIsLookedForBackThroughTheHistory)
{
    numbered(f, 99);
    history_start(f, 0);
    for (std::uint32_t n : {1, 2, 3, 1, 2, 3, 1}) {
        numbered(f, n);
        history_record(f);
    }
    std::uint32_t earlier = 0;
    ASSERT_TRUE(history_repeat(earlier));
    EXPECT_EQ(earlier, 4u);
    EXPECT_EQ(history_cycle_start(earlier), 1u);
}

TEST(History, APlaceKeptForLaterMustStillHoldItsGeneration)
{
    numbered(f, 0);
    history_start(f, 0);
    for (std::uint32_t n = 1; n <= 5; ++n) {
        numbered(f, n);
        history_record(f);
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
    history_record(f);
    numbered(f, 50);
    history_record(f);
    EXPECT_FALSE(history_return(at_five, out, step)) << "step 5 of the dropped line is gone";
    EXPECT_TRUE(history_at_cursor(f, 5));
    EXPECT_FALSE(history_at_cursor(f, 6));
    EXPECT_TRUE(history_return(at_three, out, step));
    // Back to the first and on from there: every place after it is gone.
    ASSERT_TRUE(history_go_first(out, step));
    const HistoryPlace at_first = history_place();
    numbered(f, 60);
    history_record(f);
    EXPECT_FALSE(history_return(at_three, out, step));
    EXPECT_TRUE(history_return(at_first, out, step));
    EXPECT_EQ(step, 0u);
}

// A run's generations as the test knows them: a strong fingerprint of each
// (two hashes of its columns), and the planes of every 1,024th, from which
// any is stepped again.
using Fingerprint = std::pair<std::uint64_t, std::uint64_t>;

Fingerprint fingerprint_of(const BitField& b)
{
    std::uint64_t one = 0xcbf29ce484222325u, two = 0x84222325cbf29ce4u;
    for (const BitPlane* p : {&b.red, &b.green})
        for (int x = FIRST_COLUMN_SLOT; x < FIRST_COLUMN_SLOT + FIELD_SIDE; ++x)
            for (std::uint64_t w : {p->low[x], p->high[x]}) {
                one = (one ^ w) * 0x100000001b3u;
                two = (two + w) * 0x9E3779B97F4A7C15u;
                two ^= two >> 29;
            }
    return {one, two};
}

struct RunRecord {
    static constexpr std::uint32_t EVERY = 1024;
    std::vector<Fingerprint> fingerprints;
    std::vector<std::pair<int, int>> populations;
    std::vector<BitField> checkpoints;
    std::vector<StepRules> rules;  // of the step to each generation (0: unused)
    // Generation g, stepped again from the checkpoint before it (the
    // generations up to the next one kept, for the ones after it).
    std::vector<BitField> block;
    std::uint32_t block_start = ~0u;
    const BitField& planes_of(std::uint32_t g)
    {
        if (g / EVERY * EVERY != block_start) {
            block_start = g / EVERY * EVERY;
            block.assign(1, checkpoints[g / EVERY]);
            for (std::uint32_t k = block_start + 1; k < block_start + EVERY && k < rules.size(); ++k) {
                block.emplace_back();
                step_bits(rules[k], block[block.size() - 2], block.back(), nullptr);
            }
        }
        return block[g - block_start];
    }
};

struct RunCase : NamedCase {
    enum Start { SOUP, TWO_RACE_SOUP, GLIDER, BLOCK } start;
    StepRules rules;
    std::uint32_t steps;
    std::uint32_t looked_back_every;  // 0: never; else one back and return to the last
    std::uint32_t switch_rules_every;  // 0: never; else the four settings in turn (on red fields alone)
    bool asked_at_the_end = false;     // the repeats not asked after each generation (a run round a
                                       // cycle is then counted, and written out only at the end)
};

void start_field(const RunCase& c, Field grid)
{
    std::mt19937 random(7);
    std::memset(grid, EMPTY, FIELD_CELLS);
    switch (c.start) {
    case RunCase::SOUP:
    case RunCase::TWO_RACE_SOUP:
        for (int k = 0; k < FIELD_CELLS; ++k)
            grid[k] = random() % 100 < 35 ? (c.start == RunCase::TWO_RACE_SOUP && random() % 2 ? GREEN : RED) : EMPTY;
        break;
    case RunCase::GLIDER:
        for (int k : {cell_index(11, 10), cell_index(12, 11), cell_index(10, 12), cell_index(11, 12), cell_index(12, 12)})
            grid[k] = RED;
        break;
    case RunCase::BLOCK:
        for (int k : {cell_index(0, 0), cell_index(99, 0), cell_index(0, 99), cell_index(99, 99)})
            grid[k] = RED;  // across both seams
        break;
    }
}

// A run's generations recorded as run mode records them (most of them
// only as the rules of their step) come back exactly, through the whole
// history and after it has filled and let its oldest go; the repeat found
// after each one is the latest equal generation, as a plain search finds
// it; and a generation going on round the cycle is said to.
class HistoryRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(HistoryRuns, GenerationsComeBackExactlyAndTheirRepeatsAreTheLatest)
{
    const RunCase& c = GetParam();
    static Field grid;
    start_field(c, grid);
    static BitField planes[2];
    static BitPlane changed;
    bits_of_field(grid, planes[0]);
    RunRecord run;
    auto keep = [&run](const BitField& b, const StepRules& rules) {
        if (run.fingerprints.size() % RunRecord::EVERY == 0)
            run.checkpoints.push_back(b);
        run.fingerprints.push_back(fingerprint_of(b));
        run.populations.emplace_back(population_of(b.red), population_of(b.green));
        run.rules.push_back(rules);
    };
    keep(planes[0], c.rules);
    std::map<Fingerprint, std::uint32_t> latest{{run.fingerprints[0], 0}};
    history_start(grid, 0);
    std::uint32_t period = 0, rounds = 0;
    for (std::uint32_t n = 1; n <= c.steps; ++n) {
        StepRules rules = c.rules;
        if (c.switch_rules_every != 0)
            rules = SETTINGS[(n / c.switch_rules_every) % 4];
        BitField& from = planes[(n - 1) % 2];
        BitField& to = planes[n % 2];
        step_bits(rules, from, to, &changed);
        const bool round = history_record_bits(to, rules, plane_is_empty(changed));
        keep(to, rules);
        // The latest equal one still in the history (the latest n - 1
        // besides the first), else the first.
        std::uint32_t earlier = 0, expected = 0;
        auto equal = latest.find(run.fingerprints[n]);
        bool found = equal != latest.end() && n - equal->second < HISTORY_GENERATIONS;
        if (found) {
            expected = equal->second;
        } else if (run.fingerprints[0] == run.fingerprints[n]) {
            found = true;
            expected = 0;
        }
        latest[run.fingerprints[n]] = n;
        if (c.asked_at_the_end && n < c.steps) {
            if (round) {
                ASSERT_TRUE(found) << "step " << n;
                ASSERT_EQ(n - expected, period) << "step " << n;
            }
            period = found ? n - expected : 0;
            rounds += round;
            continue;
        }
        ASSERT_EQ(history_repeat(earlier), found) << "step " << n;
        if (found) {
            ASSERT_EQ(earlier, expected) << "step " << n;
        }
        if (round) {
            ASSERT_TRUE(found) << "step " << n;
            ASSERT_EQ(n - expected, period) << "step " << n;
        }
        period = found ? n - expected : 0;
        rounds += round;
        if (c.looked_back_every != 0 && n % c.looked_back_every == 0) {
            const HistoryPlace last = history_place();
            std::uint32_t step = 0;
            ASSERT_TRUE(history_back(out, step));
            ASSERT_EQ(step, n - 1);
            static BitField b;
            bits_of_field(out, b);
            ASSERT_EQ(fingerprint_of(b), run.fingerprints[n - 1]) << "back from step " << n;
            ASSERT_TRUE(history_return(last, out, step));
            ASSERT_EQ(step, n);
            bits_of_field(out, b);
            ASSERT_EQ(fingerprint_of(b), run.fingerprints[n]) << "step " << n;
        }
    }
    if (c.start == RunCase::GLIDER || c.start == RunCase::BLOCK) {
        EXPECT_GT(rounds, c.steps / 2) << "most generations go round the cycle";
    }
    EXPECT_EQ(history_length(), std::min(c.steps, HISTORY_GENERATIONS));
    // Every generation's populations, the first first, one step each.
    struct Seen {
        std::vector<std::uint32_t> steps;
        std::vector<std::pair<int, int>> populations;
    } seen;
    history_populations(
        [](void* context, std::uint32_t step, int red, int green) {
            Seen& s = *static_cast<Seen*>(context);
            s.steps.push_back(step);
            s.populations.emplace_back(red, green);
        },
        &seen);
    ASSERT_EQ(seen.steps.size(), history_length() + 1u);
    for (std::size_t i = 0; i < seen.steps.size(); ++i) {
        ASSERT_EQ(seen.steps[i], i == 0 ? 0u : c.steps - history_length() + std::uint32_t(i));
        ASSERT_EQ(seen.populations[i], run.populations[seen.steps[i]]) << "step " << seen.steps[i];
    }
    std::uint32_t step = 0;
    unsigned back = 0;
    while (history_back(out, step)) {
        ++back;
        static BitField b;
        bits_of_field(out, b);
        ASSERT_EQ(std::memcmp(&b, &run.planes_of(step), sizeof b), 0) << "step " << step;
        // The generation is found again from its own planes.
        ASSERT_TRUE(history_at_cursor_bits(b, step)) << "step " << step;
    }
    EXPECT_EQ(step, 0u) << "back at the first";
    EXPECT_EQ(back, std::min(c.steps, HISTORY_GENERATIONS));
    EXPECT_LE(history_bytes(), std::size_t{4} << 20);
}

const RunCase RUN_CASES[] = {
    {{"red_soup_longer_than_the_history"}, RunCase::SOUP, {.turbo = false}, HISTORY_GENERATIONS + 3 * HISTORY_KEPT_EVERY + 5, 0, 0},
    {{"two_race_soup_turbo"}, RunCase::TWO_RACE_SOUP, {.two_races = true, .turbo = true}, 700, 0, 0},
    {{"glider_three_times_the_history"}, RunCase::GLIDER, {}, 3 * HISTORY_GENERATIONS + 500, 0, 0},
    {{"soup_longer_than_the_history_asked_at_the_end"}, RunCase::SOUP, {}, 2 * HISTORY_GENERATIONS + 77, 0, 0, true},
    {{"glider_asked_at_the_end"}, RunCase::GLIDER, {.turbo = false}, HISTORY_GENERATIONS + 1000, 0, 0, true},
    {{"glider_gone_back_to_on_the_way"}, RunCase::GLIDER, {}, HISTORY_GENERATIONS + 500, 777, 0},
    {{"block_gone_back_to_on_the_way"}, RunCase::BLOCK, {.turbo = false}, HISTORY_GENERATIONS + 300, 4099, 0},
    // Red fields alone give the same generations under all four settings:
    // the field goes round its cycle while the rules change under it.
    {{"red_soup_switching_rules"}, RunCase::SOUP, {}, 6000, 0, 97},
    {{"glider_switching_rules_gone_back_to"}, RunCase::GLIDER, {}, 5000, 313, 1000},
    {{"block_switching_rules_every_step"}, RunCase::BLOCK, {}, 700, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(History, HistoryRuns, ::testing::ValuesIn(RUN_CASES), case_name);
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
    const std::uint32_t steps = HISTORY_GENERATIONS + 3000;
    for (std::uint32_t n = 1; n <= steps; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        if (history_record_bits(planes[n % 2], rules, plane_is_empty(changed)))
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

// Home after a run longer than the history, and a run from there: the
// generations ahead go, the new ones follow the first one step apart.
TEST(History, ARunFromTheFirstAfterALongRunFollowsIt)
{
    std::memset(field, EMPTY, FIELD_CELLS);
    for (int k : {cell_index(11, 10), cell_index(12, 11), cell_index(10, 12), cell_index(11, 12), cell_index(12, 12)})
        field[k] = RED;  // a glider
    const StepRules rules;
    static BitField planes[2];
    static BitPlane changed;
    bits_of_field(field, planes[0]);
    history_start(field, 5);
    for (std::uint32_t n = 1; n <= HISTORY_GENERATIONS + 500; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        history_record_bits(planes[n % 2], rules, plane_is_empty(changed));
    }
    const HistoryPlace latest = history_place();
    std::uint32_t step = 0;
    ASSERT_TRUE(history_go_first(out, step));
    EXPECT_EQ(step, 5u);
    bits_of_field(field, planes[0]);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        history_record_bits(planes[n % 2], rules, plane_is_empty(changed));
    }
    EXPECT_EQ(history_length(), 3u);
    EXPECT_FALSE(history_return(latest, out, step)) << "the long run's generations are gone";
    static Field third;
    field_of_bits(planes[1], third);
    EXPECT_TRUE(history_at_cursor(third, 8));
    ASSERT_TRUE(history_back(out, step));
    EXPECT_EQ(step, 7u);
    std::uint32_t earlier = 0;
    EXPECT_FALSE(history_repeat(earlier));
}

// ← 65,536 times after a run of 70,000 generations lands on generation
// 70,000 - 65,536, as a fresh run of that many makes it.
TEST(History, BackThroughTheWholeHistoryOfALongRunLandsWhereAFreshRunDoes)
{
    constexpr std::uint32_t STEPS = 70000, BACK = 65536;
    std::mt19937 random(35);
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = random() % 100 < 35 ? RED : EMPTY;
    const StepRules rules;
    static BitField planes[2];
    static BitPlane changed;
    bits_of_field(field, planes[0]);
    history_start(field, 0);
    for (std::uint32_t n = 1; n <= STEPS; ++n) {
        step_bits(rules, planes[(n - 1) % 2], planes[n % 2], &changed);
        history_record_bits(planes[n % 2], rules, plane_is_empty(changed));
    }
    std::uint32_t step = STEPS;
    for (std::uint32_t k = 0; k < BACK; ++k)
        ASSERT_TRUE(history_back(out, step)) << k;
    EXPECT_EQ(step, STEPS - BACK);
    static BitField fresh, next;
    bits_of_field(field, fresh);
    for (std::uint32_t n = 1; n <= STEPS - BACK; ++n) {
        step_bits(rules, fresh, next, nullptr);
        fresh = next;
    }
    static Field expected;
    field_of_bits(fresh, expected);
    EXPECT_EQ(std::memcmp(out, expected, FIELD_CELLS), 0);
    ASSERT_TRUE(history_back(out, step)) << "and on to the first";
    EXPECT_EQ(step, 0u);
    EXPECT_EQ(std::memcmp(out, field, FIELD_CELLS), 0);
}
}  // namespace
