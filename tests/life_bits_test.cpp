// The field in bits (life/bit_field.h) against the byte grids and the plain
// reference of the rules, for every instruction set the processor has, each
// forced in turn: the conversions, and generations in bits beside
// generations of step_field under every rule setting.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"
#include "tests/each_vector_code.h"
#include "tests/field_cells.h"
#include "tests/reference_rules.h"

namespace {

using Grid = std::vector<std::uint8_t>;

// Every word of the plane that is not a cell is 0.
::testing::AssertionResult clean_outside_cells(const BitPlane& p)
{
    for (int s = 0; s < COLUMN_SLOTS; ++s) {
        const bool column = s >= FIRST_COLUMN_SLOT && s < FIRST_COLUMN_SLOT + FIELD_SIDE;
        if ((column ? p.high[s] & ~HIGH_ROWS_MASK : p.high[s]) != 0 || (!column && p.low[s] != 0))
            return ::testing::AssertionFailure() << "bits set outside the cells at slot " << s;
    }
    return ::testing::AssertionSuccess();
}

class Bits : public ForcedVectorCode {};

// Generations from start in bits and in bytes side by side: after each the
// same field, and the same changed cells; every check_every-th generation
// (and the first) also against the plain reference of the rules.
void expect_bits_follow_bytes(const Grid& start, const StepRules& rules, int generations, const std::string& what,
                              int check_every = 1)
{
    std::memcpy(field, start.data(), FIELD_CELLS);
    static BitField from, to;
    static BitPlane changed;
    static Plane byte_changed, changed_in_order, no_cells;
    static BitField changed_pair;  // the changed cells as its red plane, to have them in index order
    static Field in_bits;
    bits_of_field(field, from);
    for (int g = 1; g <= generations; ++g) {
        static Field expected;
        const bool check = g == 1 || g % check_every == 0;
        if (check)
            reference_generation(field, expected, rules);
        step_field(rules, nullptr, byte_changed);
        step_bits(rules, from, to, &changed);
        field_of_bits(to, in_bits);
        changed_pair.red = changed;
        index_planes_of(changed_pair, changed_in_order, no_cells);
        // Compared whole first, cell by cell only to name a difference.
        const bool same = std::memcmp(in_bits, field, FIELD_CELLS) == 0 &&
                          std::memcmp(changed_in_order, byte_changed, sizeof(Plane)) == 0;
        for (int k = 0; k < FIELD_CELLS && !same; ++k) {
            ASSERT_EQ(in_bits[k], field[k]) << name_of(rules) << ", " << what << ", generation " << g << ": cell "
                                            << k / FIELD_SIDE << "," << k % FIELD_SIDE;
            ASSERT_EQ(cell_bit(changed, k / FIELD_SIDE, k % FIELD_SIDE), index_bit(byte_changed, k))
                << name_of(rules) << ", " << what << ", generation " << g << ": changed cell " << k / FIELD_SIDE
                << "," << k % FIELD_SIDE;
        }
        ASSERT_TRUE(same) << name_of(rules) << ", " << what << ", generation " << g << ": bits past the cells";
        for (int k = 0; check && k < FIELD_CELLS; ++k)
            ASSERT_EQ(field[k], expected[k]) << name_of(rules) << ", " << what << ", generation " << g
                                             << ": against the reference, cell " << k / FIELD_SIDE << ","
                                             << k % FIELD_SIDE;
        ASSERT_TRUE(clean_outside_cells(to.red)) << name_of(rules) << ", " << what << ", red, generation " << g;
        ASSERT_TRUE(clean_outside_cells(to.green)) << name_of(rules) << ", " << what << ", green, generation " << g;
        ASSERT_TRUE(clean_outside_cells(changed)) << name_of(rules) << ", " << what << ", changed, generation " << g;
        // The step without the changed cells (life-slot run's and the census's, with code of its own) makes
        // the same record, its slots outside the columns 0 as well.
        static BitField alone;
        step_bits(rules, from, alone, nullptr);
        ASSERT_EQ(std::memcmp(&alone, &to, sizeof to), 0)
            << name_of(rules) << ", " << what << ", generation " << g << ": without the changed cells";
        std::swap(from, to);
    }
}

Grid random_cells(unsigned seed, int percent, bool green_too)
{
    std::mt19937 random(seed);
    Grid g(FIELD_CELLS, EMPTY);
    for (auto& c : g)
        if (static_cast<int>(random() % 100) < percent)
            c = green_too && random() % 2 ? GREEN : RED;
    return g;
}

TEST_P(Bits, ConversionsKeepEveryCell)
{
    const Grid g = random_cells(4, 50, true);
    static BitField b;
    std::memset(&b, 0xFF, sizeof b);  // every word written
    bits_of_field(g.data(), b);
    EXPECT_TRUE(clean_outside_cells(b.red));
    EXPECT_TRUE(clean_outside_cells(b.green));
    for (int k = 0; k < FIELD_CELLS; ++k) {
        ASSERT_EQ(cell_bit(b.red, k / FIELD_SIDE, k % FIELD_SIDE), g[k] == RED) << "cell " << k;
        ASSERT_EQ(cell_bit(b.green, k / FIELD_SIDE, k % FIELD_SIDE), g[k] == GREEN) << "cell " << k;
    }
    Field back;
    std::memset(back, 0x77, sizeof back);
    field_of_bits(b, back);
    EXPECT_EQ(std::memcmp(back, g.data(), FIELD_CELLS), 0);
    int reds = 0;
    for (std::uint8_t c : g)
        reds += c == RED;
    EXPECT_EQ(population_of(b.red), reds);
}

TEST(Bits, OnlyFieldsOfCellsFitInBits)
{
    Field g = {};
    EXPECT_TRUE(holds_only_cells(g));
    g[5] = RED, g[6] = GREEN;
    EXPECT_TRUE(holds_only_cells(g));
    for (int v = 3; v < 256; ++v)
        for (int k : {0, 63, 64, 5000, FIELD_CELLS - 1}) {
            Field h = {};
            h[k] = static_cast<std::uint8_t>(v);
            ASSERT_FALSE(holds_only_cells(h)) << "byte " << v << " at " << k;
        }
}

TEST_P(Bits, RandomSoupsOverAThousandGenerations)
{
    for (const StepRules& rules : SETTINGS)
        for (int percent : {2, 35, 80})
            expect_bits_follow_bytes(random_cells(static_cast<unsigned>(percent), percent, rules.two_races), rules,
                                     1000, "soup at " + std::to_string(percent) + "%", 25);
}

TEST_P(Bits, FieldsOfBothRacesUnderEveryRule)
{
    // GREEN cells under the one-race rules too, where the full scan and turbo differ.
    for (const StepRules& rules : SETTINGS)
        for (int percent : {1, 15, 50, 95})
            expect_bits_follow_bytes(random_cells(static_cast<unsigned>(percent + 7), percent, true), rules, 40,
                                     "both races at " + std::to_string(percent) + "%");
}

TEST_P(Bits, RedFieldsAndFieldsWhoseGreenDiesOut)
{
    // A field of RED cells alone makes the same generation under every
    // setting; and a soup of both races whose GREEN cells are lone ones,
    // gone after a generation, is one from then on.
    const StepRules foe_allowances[] = {{.two_races = true, .turbo = true, .foe_allowance = 0},
                                        {.two_races = true, .turbo = true, .foe_allowance = 1},
                                        {.two_races = true, .turbo = true, .foe_allowance = 7}};
    Grid dying_green = random_cells(21, 35, false);
    for (int x = 3; x < FIELD_SIDE; x += 9)
        for (int y = 5; y < FIELD_SIDE; y += 11) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    dying_green[at((x + dx) % FIELD_SIDE, (y + dy) % FIELD_SIDE)] = EMPTY;
            dying_green[at(x, y)] = GREEN;
        }
    for (const Grid& start : {random_cells(20, 35, false), dying_green}) {
        for (const StepRules& rules : SETTINGS)
            expect_bits_follow_bytes(start, rules, 60, "red, or green dying out");
        for (const StepRules& rules : foe_allowances)
            expect_bits_follow_bytes(start, rules, 60, "red, or green dying out");
    }
}

TEST_P(Bits, EveryFoeAllowance)
{
    const Grid soup = random_cells(9, 40, true);
    for (int allowance = 0; allowance < 256; ++allowance)
        expect_bits_follow_bytes(soup, {.two_races = true, .turbo = true, .foe_allowance = std::uint8_t(allowance)},
                                 6, "soup", 6);
}

TEST_P(Bits, GliderAcrossEverySeam)
{
    // Heading down and right from near the corner: in 400 generations it
    // crosses both seams and every column and row boundary of the words.
    const std::vector<Cell> glider = {{96, 95, RED}, {97, 96, RED}, {95, 97, RED}, {96, 97, RED}, {97, 97, RED}};
    for (const StepRules& rules : SETTINGS)
        for (std::uint8_t race : {RED, GREEN}) {
            Field g;
            std::vector<Cell> cells = glider;
            for (Cell& c : cells)
                c.value = race;
            fill(g, cells);
            expect_bits_follow_bytes(Grid(g, g + FIELD_CELLS), rules, 400,
                                     race == RED ? "RED glider" : "GREEN glider", 10);
        }
}

TEST_P(Bits, BlinkersAtEveryColumnAndAtTheRowsOfTheWordEdges)
{
    // A blinker lying across a column or row boundary of the words, or a
    // seam, makes and kills cells on both sides of it: no run of columns
    // next to one may be passed over. Ten blinkers a field, ten columns
    // apart, so that every column has one in some field; a lone GREEN
    // cell beside each dies.
    for (int first = 0; first < 10; ++first)
        for (int y : {0, 1, 63, 64, 98, 99})
            for (bool across : {false, true}) {
                Field g;
                std::vector<Cell> cells;
                for (int x = first; x < FIELD_SIDE; x += 10) {
                    for (int d = -1; d <= 1; ++d)
                        cells.push_back(across ? Cell{x + d, y, RED} : Cell{x, y + d, RED});
                    cells.push_back({x + 5, y + 50, GREEN});
                }
                fill(g, cells);
                for (const StepRules& rules : SETTINGS)
                    expect_bits_follow_bytes(Grid(g, g + FIELD_CELLS), rules, 2,
                                             "blinkers from column " + std::to_string(first) + ", row " +
                                                 std::to_string(y));
            }
}

TEST_P(Bits, AnEmptyFieldStaysEmptyAndChangesNothing)
{
    for (const StepRules& rules : SETTINGS)
        expect_bits_follow_bytes(Grid(FIELD_CELLS, EMPTY), rules, 3, "empty field");
    for (const StepRules& rules : SETTINGS)
        expect_bits_follow_bytes(Grid(FIELD_CELLS, RED), rules, 2, "every cell RED");
}

#if defined(__wasm__)
// The page's engine runs on SIMD128, chosen at start: the cases above ran
// it rather than skipping it.
TEST(PageEngine, RunsOnSimd128)
{
    EXPECT_TRUE(vector_code_available(VectorCode::SIMD128));
    EXPECT_EQ(vector_code_in_use(), VectorCode::SIMD128);
}
#endif

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, Bits, ::testing::ValuesIn(EACH_VECTOR_CODE), vector_code_name);

}  // namespace
