// A run in bits (step_bit_run), which leaves alone the columns whose
// neighbourhood repeats from two generations back, against the same
// generations stepped one by one (step_bits, every column's rules applied),
// for every instruction set the processor has: after every generation the
// same two records, word for word, and the same changed cells.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "tests/each_vector_code.h"
#include "tests/field_cells.h"

namespace {

// The rules of generation g (1, 2, ...) of a run.
using Schedule = std::function<StepRules(int g)>;

// Where the two differ first, as words of the records.
std::string first_difference(const BitPlane& a, const BitPlane& b)
{
    for (int s = 0; s < COLUMN_SLOTS; ++s)
        if (a.low[s] != b.low[s] || a.high[s] != b.high[s])
            return "column " + std::to_string(s - FIRST_COLUMN_SLOT);
    return "nowhere";
}

class BitRuns : public ForcedVectorCode {};

// Generations of start in a run and one by one, side by side. The run's
// records hold what the case before left, its other record other cells
// still: nothing of them may show. The run's changed cells go into two
// planes in turn, as run mode gives them, and every 13th generation into a
// third, filled with other bits, which the step must write whole. When the
// run says the whole field repeats, the changed cells must be the last
// generation's. last_not_repeating, when given, receives the last
// generation the run did not say so of.
void expect_run_follows_steps(const Field start, const Schedule& rules_of, int generations, const std::string& what,
                              int* last_not_repeating = nullptr)
{
    static BitRun run;
    static BitField one_by_one[2];
    static BitPlane run_changed[3], changed, last_changed;
    bits_of_field(start, run.planes[1]);
    for (std::uint64_t& w : run.planes[1].red.low)
        w = ~w & 0x5555555555555555u;
    run.current = 0;
    bits_of_field(start, run.planes[0]);
    bit_run_restart(run);
    one_by_one[0] = run.planes[0];
    int current = 0;
    if (last_not_repeating != nullptr)
        *last_not_repeating = 0;
    for (int g = 1; g <= generations; ++g) {
        const StepRules rules = rules_of(g);
        BitPlane& into = run_changed[g % 13 == 0 ? 2 : g % 2];
        if (g % 13 == 0)
            std::memset(&into, 0xA5, sizeof into);
        const bool as_the_last = step_bit_run(run, rules, &into);
        last_changed = changed;
        step_bits(rules, one_by_one[current], one_by_one[1 - current], &changed);
        current = 1 - current;
        const BitField& expected = one_by_one[current];
        const BitField& got = run.planes[run.current];
        ASSERT_EQ(std::memcmp(&got.red, &expected.red, sizeof(BitPlane)), 0)
            << what << ", " << name_of(rules) << ", generation " << g << ": red differs at "
            << first_difference(got.red, expected.red);
        ASSERT_EQ(std::memcmp(&got.green, &expected.green, sizeof(BitPlane)), 0)
            << what << ", " << name_of(rules) << ", generation " << g << ": green differs at "
            << first_difference(got.green, expected.green);
        ASSERT_EQ(std::memcmp(&into, &changed, sizeof(BitPlane)), 0)
            << what << ", " << name_of(rules) << ", generation " << g << ": changed cells differ at "
            << first_difference(into, changed);
        if (as_the_last) {
            ASSERT_EQ(std::memcmp(&last_changed, &changed, sizeof(BitPlane)), 0)
                << what << ", " << name_of(rules) << ", generation " << g << ": not the last generation's changes";
        } else if (last_not_repeating != nullptr) {
            *last_not_repeating = g;
        }
    }
}

Schedule always(const StepRules& rules)
{
    return [rules](int) { return rules; };
}

void random_cells(Field g, unsigned seed, int percent, bool green_too)
{
    std::mt19937 random(seed);
    for (int k = 0; k < FIELD_CELLS; ++k)
        g[k] = static_cast<int>(random() % 100) < percent ? (green_too && random() % 2 ? GREEN : RED) : EMPTY;
}

// Blinkers (upright and lying) and blocks ten columns apart from column
// `first` on, along rows y .. y + 1 and 50 rows further: every column is
// beside one in some field, at every seam of runs of 1, 2, 4 and 8 columns,
// and the rows at the seams of the words (0/99, 63/64) are taken. Each
// thing of its own race as the rules see races, GREEN too.
void settled_field(Field g, int first, int y, std::uint8_t second_race)
{
    std::vector<Cell> cells;
    for (int x = first, n = 0; x < FIELD_SIDE; x += 10, ++n) {
        const std::uint8_t race = n % 2 ? second_race : RED;
        if (n % 3 == 0) {
            for (int d = -1; d <= 1; ++d)
                cells.push_back({x, y + d, race});  // upright
        } else if (n % 3 == 1) {
            for (int d = -1; d <= 1; ++d)
                cells.push_back({x + d, y, race});  // lying across the column seam
        } else {
            for (int dx = 0; dx <= 1; ++dx)
                for (int dy = 0; dy <= 1; ++dy)
                    cells.push_back({x + dx, y + dy, race});  // a block across a row seam
        }
        for (int d = -1; d <= 1; ++d)
            cells.push_back({x + 5 + d, y + 50, RED});  // and another blinker between
    }
    fill(g, cells);
}

TEST_P(BitRuns, SettledFieldsWithTheirOscillatorsAtEverySeam)
{
    Field g;
    for (int first = 0; first < 10; ++first)
        for (int y : {0, 63, 98})
            for (const StepRules& rules : SETTINGS) {
                settled_field(g, first, y, rules.two_races ? GREEN : RED);
                expect_run_follows_steps(g, always(rules), 8,
                                         "settled from column " + std::to_string(first) + ", row " + std::to_string(y));
            }
}

TEST_P(BitRuns, FieldsThatEmptyRepeatLikeSettledOnes)
{
    // Every cell dies at once (a full field: all crowded), or after a few
    // generations (three cells in a row across a seam: two, then none, and
    // the soup of a few cells that thins out): once the field is empty the
    // run says the whole field repeats, as it says of a settled one, within
    // the steps it takes to see that from two generations back (a busy
    // field's looks come every 16th step).
    Field g;
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int dead_by;
    };
    std::vector<Cell> full, corner = {{99, 99, RED}, {0, 0, RED}, {1, 1, RED}};
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            full.push_back({x, y, (x + y) % 2 ? GREEN : RED});
    const Case cases[] = {{"a full field", full, 1}, {"a diagonal across the corner", corner, 2}};
    for (const Case& c : cases)
        for (const StepRules& rules : SETTINGS) {
            fill(g, c.cells);
            int last_not_repeating = 0;
            expect_run_follows_steps(g, always(rules), 60, c.name, &last_not_repeating);
            EXPECT_LE(last_not_repeating, c.dead_by + 20) << c.name << ", " << name_of(rules);
        }
}

TEST_P(BitRuns, AGliderCrossingASettledField)
{
    // Heading down and right through the oscillators' rows, and later
    // into them: the columns about it change while those far off repeat.
    Field g;
    for (int first : {0, 3, 7})
        for (const StepRules& rules : SETTINGS)
            for (std::uint8_t race : {RED, GREEN}) {
                settled_field(g, first, 63, RED);
                const Cell glider[] = {{1, 20, race}, {2, 21, race}, {0, 22, race}, {1, 22, race}, {2, 22, race}};
                for (const Cell& c : glider)
                    g[at(c.x + 4 * first, c.y)] = c.value;
                expect_run_follows_steps(g, always(rules), 420,
                                         std::string(race == RED ? "RED" : "GREEN") + " glider from column " +
                                             std::to_string(4 * first));
            }
}

TEST_P(BitRuns, RandomSoupsOverAThousandGenerations)
{
    Field g;
    for (const StepRules& rules : SETTINGS)
        for (int percent : {2, 35, 80}) {
            random_cells(g, static_cast<unsigned>(percent), percent, rules.two_races);
            expect_run_follows_steps(g, always(rules), 1000, "soup at " + std::to_string(percent) + "%");
        }
}

TEST_P(BitRuns, RulesChangingDuringARun)
{
    // Spells of one to four generations under settings that keep GREEN
    // cells alive and differ on them (the two-race rules at foe allowances
    // 0 to 2, and the one-race full scan), on soups of both races: no
    // column may come out as it was two generations back under other rules.
    const StepRules keeping_green[] = {{.two_races = true, .turbo = false},
                                       {.two_races = true, .turbo = true, .foe_allowance = 0},
                                       {.two_races = true, .turbo = true, .foe_allowance = 1},
                                       {.two_races = true, .turbo = true, .foe_allowance = 2},
                                       {.two_races = false, .turbo = false}};
    Field g;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        random_cells(g, seed, 10 + 8 * static_cast<int>(seed), true);
        std::vector<StepRules> spells;
        std::mt19937 random(seed);
        while (spells.size() < 1500)
            for (auto n = 1 + random() % 4, k = random() % 5; n > 0; --n)
                spells.push_back(keeping_green[k]);
        expect_run_follows_steps(g, [&spells](int gen) { return spells[static_cast<unsigned>(gen - 1)]; }, 1500,
                                 "soup " + std::to_string(seed) + " under changing rules");
    }
    // A block of three GREEN cells and a RED one loses its RED cell under
    // the two-race full scan, and the one-race full scan gives it back: the
    // field two generations back once more, but not under the same rules,
    // and the one-race rules make the block all RED next.
    std::vector<Cell> blocks;
    for (int x = 6; x < FIELD_SIDE; x += 16)
        for (const Cell& c : {Cell{x, 30, GREEN}, Cell{x + 1, 30, GREEN}, Cell{x, 31, GREEN}, Cell{x + 1, 31, RED}})
            blocks.push_back(c);
    fill(g, blocks);
    expect_run_follows_steps(
        g, [&](int gen) { return gen == 1 ? keeping_green[0] : keeping_green[4]; }, 4, "blocks under other rules");
    // A soup settled under one setting, then every setting in turn.
    random_cells(g, 12, 35, true);
    for (const StepRules& first : SETTINGS)
        expect_run_follows_steps(
            g, [&first](int gen) { return gen <= 1500 ? first : SETTINGS[(gen / 7) % 4]; }, 1600,
            "settled under " + name_of(first) + ", then every setting");
}

TEST_P(BitRuns, ARunStartedAgainOnAnEditedField)
{
    // The caller writes a cell into the run's field and starts the run
    // again: what the records held before counts for nothing.
    Field g;
    random_cells(g, 3, 35, false);
    static BitRun run;
    static BitField one_by_one[2];
    static BitPlane run_changed, changed;
    const StepRules rules = SETTINGS[1];
    bits_of_field(g, run.planes[0]);
    run.current = 0;
    bit_run_restart(run);
    one_by_one[0] = run.planes[0];
    int current = 0;
    for (int gen = 1; gen <= 3000; ++gen) {
        if (gen % 500 == 0) {
            // An edit beside a settled thing: a cell toggled in both.
            const int x = (gen / 500) * 13 % FIELD_SIDE, y = (gen / 500) * 29 % FIELD_SIDE;
            BitField& edited = run.planes[run.current];
            (y < 64 ? edited.red.low[FIRST_COLUMN_SLOT + x] : edited.red.high[FIRST_COLUMN_SLOT + x]) ^=
                std::uint64_t{1} << (y % 64);
            edited.green = {};
            one_by_one[current] = edited;
            bit_run_restart(run);
        }
        step_bit_run(run, rules, &run_changed);
        step_bits(rules, one_by_one[current], one_by_one[1 - current], &changed);
        current = 1 - current;
        ASSERT_EQ(std::memcmp(&run.planes[run.current], &one_by_one[current], sizeof(BitField)), 0)
            << "generation " << gen;
        ASSERT_EQ(std::memcmp(&run_changed, &changed, sizeof(BitPlane)), 0) << "generation " << gen;
    }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, BitRuns, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

}  // namespace
