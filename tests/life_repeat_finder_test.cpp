// The repeat finder against a plain search: generations of runs given one
// by one (settling soups, a glider whose cycle is longer or shorter than
// the finder looks back, rules switched on the way, fields given anew,
// generations it cannot hold, and runs taken back and made again), and
// after every one the latest earlier equal generation it holds, as a list
// of every field finds it; at the end every generation it holds made again
// from its kept planes, word for word. In every instruction set.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "life/repeat_finder.h"
#include "tests/each_vector_code.h"

namespace {

using Columns = std::vector<std::uint64_t>;

Columns columns_of(const BitField& b)
{
    Columns c;
    for (const BitPlane* p : {&b.red, &b.green})
        for (int x = 0; x < FIELD_SIDE; ++x) {
            c.push_back(p->low[FIRST_COLUMN_SLOT + x]);
            c.push_back(p->high[FIRST_COLUMN_SLOT + x]);
        }
    return c;
}

struct Case {
    const char* name;
    enum Start { SOUP, TWO_RACE_SOUP, GLIDER } start;
    std::uint32_t depth, kept_every;
    int generations;
    int switch_rules_every;  // 0: one race, Turbo, throughout; else the four settings in turn
    int anew_every;          // 0: never; else an earlier generation's field given anew
    int not_held_every;      // 0: never; else a generation the planes cannot hold
    int back_every;          // 0: never; else the last 30 forgotten and the run made again
};

const Case CASES[] = {
    {"soup_settling", Case::SOUP, 4096, 64, 3000, 0, 0, 0, 0},
    {"two_race_soup", Case::TWO_RACE_SOUP, 4096, 64, 1500, 0, 0, 0, 0},
    {"glider_cycle_longer_than_the_depth", Case::GLIDER, 300, 16, 1300, 0, 0, 0, 0},
    {"glider_cycle_within_the_depth", Case::GLIDER, 401, 16, 1300, 0, 0, 0, 0},
    {"rules_switched", Case::SOUP, 700, 32, 3000, 97, 0, 0, 0},
    {"fields_anew_and_not_held", Case::SOUP, 500, 64, 2500, 0, 37, 53, 0},
    {"taken_back", Case::GLIDER, 600, 16, 2000, 0, 0, 0, 71},
    {"soup_taken_back_with_rules_switched", Case::SOUP, 900, 64, 2500, 150, 0, 0, 113},
};

class Finder : public ForcedVectorCode {};

TEST_P(Finder, FindsTheLatestEqualGenerationItHolds)
{
    static RepeatFinder finder;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(repeat_finder_make(finder, c.depth, c.kept_every, c.depth / 2));
        static Field grid;
        std::mt19937 random(11);
        std::memset(grid, EMPTY, sizeof grid);
        if (c.start == Case::GLIDER) {
            for (int k : {cell_index(11, 10), cell_index(12, 11), cell_index(10, 12), cell_index(11, 12),
                          cell_index(12, 12)})
                grid[k] = RED;
        } else {
            for (int k = 0; k < FIELD_CELLS; ++k)
                grid[k] = random() % 100 < 35 ? (c.start == Case::TWO_RACE_SOUP && random() % 2 ? GREEN : RED) : EMPTY;
        }
        // Every generation given, as a list: its columns, whether it is held.
        std::vector<Columns> given;
        std::vector<bool> held;
        std::vector<StepRules> rules_of;
        static BitField now, next;
        bits_of_field(grid, now);
        auto expected_for = [&](std::size_t g) {
            const Generation back_to = std::max<Generation>(finder.oldest, Generation(g) + 1 - Generation(c.depth));
            for (Generation e = Generation(g) - 1; e >= back_to; --e)
                if (held[std::size_t(e)] && given[std::size_t(e)] == given[g])
                    return e;
            return NO_GENERATION;
        };
        Generation held_from = 0;
        auto give = [&](Generation got) {
            const std::size_t g = given.size() - 1;
            ASSERT_EQ(got, expected_for(g)) << "generation " << g;
            ASSERT_EQ(repeat_finder_earlier(finder, Generation(g)), got) << "generation " << g;
            // Every generation of the latest `depth` is held, unless kept
            // planes given anew took the room (and the oldest held stays
            // when later ones are forgotten).
            held_from = std::max<Generation>(held_from, Generation(g) + 1 - Generation(c.depth));
            if (c.anew_every == 0) {
                ASSERT_EQ(finder.oldest, held_from);
            }
        };
        given.push_back(columns_of(now));
        held.push_back(true);
        rules_of.push_back({});
        give(repeat_finder_add_field(finder, now));
        for (int n = 1; n <= c.generations; ++n) {
            if (c.back_every != 0 && n % c.back_every == 0) {
                // Back 30 generations: the ones after forgotten, the run on from there.
                const std::size_t to = given.size() - 31;
                repeat_finder_forget_after(finder, Generation(to));
                given.resize(to + 1);
                held.resize(to + 1);
                rules_of.resize(to + 1);
                repeat_finder_planes(finder, Generation(to), now);
                ASSERT_EQ(columns_of(now), given[to]);
            }
            if (c.not_held_every != 0 && n % c.not_held_every == 0) {
                repeat_finder_add_not_held(finder);
                given.push_back({});
                held.push_back(false);
                rules_of.push_back({});
                continue;  // the run goes on from the field before it, given anew
            }
            if (c.anew_every != 0 && n % c.anew_every == 0) {
                const std::size_t from = std::size_t(random() % given.size());
                if (held[from] && finder.oldest <= Generation(from)) {
                    repeat_finder_planes(finder, Generation(from), now);
                    given.push_back(columns_of(now));
                    held.push_back(true);
                    rules_of.push_back({});
                    give(repeat_finder_add_field(finder, now));
                    continue;
                }
            }
            StepRules rules;
            if (c.switch_rules_every != 0)
                rules = SETTINGS[(n / c.switch_rules_every) % 4];
            static BitPlane changed;
            step_bits(rules, now, next, &changed);
            now = next;
            given.push_back(columns_of(now));
            const bool after_not_held = !held.back();
            held.push_back(true);
            rules_of.push_back(rules);
            const Generation got = after_not_held ? repeat_finder_add_field(finder, now)
                                                  : repeat_finder_add_step(finder, now, rules, plane_is_empty(changed));
            give(got);
        }
        // Every generation held, made again.
        for (Generation g = finder.oldest; g < finder.next; ++g) {
            if (!held[std::size_t(g)])
                continue;
            static BitField again;
            repeat_finder_planes(finder, g, again);
            ASSERT_EQ(columns_of(again), given[std::size_t(g)]) << "generation " << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Finder, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

// A run round a cycle is followed without looking: the finder's answers
// are those of the search, and its empty field is known empty.
TEST(Finder, AnEmptyFieldIsKnownEmptyAndAStillOneRepeatsTheOneBefore)
{
    static RepeatFinder finder;
    ASSERT_TRUE(repeat_finder_make(finder, 64, 8, 64));
    static Field grid;
    std::memset(grid, EMPTY, sizeof grid);
    grid[cell_index(5, 5)] = RED;  // dies at once
    static BitField now, next;
    bits_of_field(grid, now);
    EXPECT_EQ(repeat_finder_add_field(finder, now), NO_GENERATION);
    EXPECT_EQ(repeat_finder_kind(finder, 0) & GENERATION_EMPTY, 0);
    const StepRules rules;
    for (Generation g = 1; g <= 100; ++g) {
        static BitPlane changed;
        step_bits(rules, now, next, &changed);
        now = next;
        EXPECT_EQ(repeat_finder_add_step(finder, now, rules, plane_is_empty(changed)), g == 1 ? NO_GENERATION : g - 1);
        EXPECT_NE(repeat_finder_kind(finder, g) & GENERATION_EMPTY, 0) << g;
    }
    repeat_finder_clear(finder);
    EXPECT_EQ(repeat_finder_add_field(finder, now), NO_GENERATION) << "nothing before a clear is looked at";
}

}  // namespace
