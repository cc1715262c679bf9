// The four generation procedures on small fixtures: the outcome of one cell
// for given neighbour counts, seam crossings and the differences between the
// full scan and turbo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "life/field.h"
#include "life/generation.h"
#include "tests/field_cells.h"

namespace {

struct Procedure {
    void (*step)();
    const char* name;
};
const Procedure ONE_RACE_FULL = {step_one_race, "step_one_race"};
const Procedure ONE_RACE_TURBO = {step_one_race_turbo, "step_one_race_turbo"};
const Procedure TWO_RACES_FULL = {step_two_races, "step_two_races"};
const Procedure TWO_RACES_TURBO = {step_two_races_turbo, "step_two_races_turbo"};
const Procedure ALL[] = {ONE_RACE_FULL, ONE_RACE_TURBO, TWO_RACES_FULL, TWO_RACES_TURBO};

// Leftovers of earlier steps must not matter: each procedure runs once on
// a field of every byte value before the field under test is put back.
void soil_scratch_grids()
{
    Field kept;
    std::memcpy(kept, field, sizeof kept);
    for (void (*step)() : {step_one_race, step_one_race_turbo, step_two_races, step_two_races_turbo}) {
        for (int k = 0; k < FIELD_CELLS; ++k)
            field[k] = static_cast<std::uint8_t>(k * 7 + 3);
        step();
    }
    std::memcpy(field, kept, sizeof kept);
}

void set_field(const std::vector<Cell>& cells) { fill(field, cells); }

// The live cells of field, in index order.
std::vector<int> live_cells()
{
    std::vector<int> out;
    for (int k = 0; k < FIELD_CELLS; ++k)
        if (field[k] != EMPTY)
            out.push_back(k);
    return out;
}

std::vector<int> indexes(const std::vector<Cell>& cells)
{
    std::vector<int> out;
    for (const Cell& c : cells)
        out.push_back(at(c.x, c.y));
    std::sort(out.begin(), out.end());
    return out;
}

// A cell at the corner (0, 0), so that its block wraps both seams, with
// `red`, `green` and `odd` (byte 9) neighbours laid round it; returns its
// next value under the procedure.
std::uint8_t next_of_corner(std::uint8_t cell, int red, int green, int odd, const Procedure& p)
{
    const int ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    std::vector<Cell> cells = {{0, 0, cell}};
    int k = 0;
    for (int i = 0; i < red; ++i, ++k)
        cells.push_back({ring[k][0], ring[k][1], RED});
    for (int i = 0; i < green; ++i, ++k)
        cells.push_back({ring[k][0], ring[k][1], GREEN});
    for (int i = 0; i < odd; ++i, ++k)
        cells.push_back({ring[k][0], ring[k][1], 9});
    set_field(cells);
    soil_scratch_grids();
    p.step();
    return field[at(0, 0)];
}

struct Outcome {
    std::uint8_t cell;
    int red, green, odd;
    std::uint8_t full, turbo;
};

// Each case's cell at the corner, under the full scan and under turbo.
template <std::size_t N>
void expect_outcomes(const Outcome (&cases)[N], const Procedure& full, const Procedure& turbo)
{
    for (const Outcome& c : cases) {
        EXPECT_EQ(next_of_corner(c.cell, c.red, c.green, c.odd, full), c.full)
            << "full scan, cell " << int(c.cell) << " R" << c.red << " G" << c.green << " odd" << c.odd;
        EXPECT_EQ(next_of_corner(c.cell, c.red, c.green, c.odd, turbo), c.turbo)
            << "turbo, cell " << int(c.cell) << " R" << c.red << " G" << c.green << " odd" << c.odd;
    }
}

TEST(OneRace, OutcomeOfOneCell)
{
    const Outcome cases[] = {
        // cell  R  G  odd   full   turbo
        {EMPTY, 2, 0, 0, EMPTY, EMPTY},
        {EMPTY, 3, 0, 0, RED, RED},
        {EMPTY, 4, 0, 0, EMPTY, EMPTY},
        {EMPTY, 0, 3, 0, RED, EMPTY},  // full scan counts any live cell, turbo only RED
        {EMPTY, 2, 1, 0, RED, EMPTY},
        {EMPTY, 0, 0, 3, RED, EMPTY},
        {RED, 1, 0, 0, EMPTY, EMPTY},
        {RED, 2, 0, 0, RED, RED},
        {RED, 3, 0, 0, RED, RED},
        {RED, 4, 0, 0, EMPTY, EMPTY},
        {RED, 8, 0, 0, EMPTY, EMPTY},
        {RED, 2, 2, 0, EMPTY, RED},
        {GREEN, 2, 0, 0, GREEN, RED},  // full scan keeps the byte on two neighbours
        {GREEN, 3, 0, 0, RED, RED},
        {GREEN, 0, 2, 0, GREEN, EMPTY},
        {GREEN, 0, 3, 0, RED, EMPTY},
        {GREEN, 1, 0, 0, EMPTY, EMPTY},
        {9, 2, 0, 0, 9, RED},  // any live byte
        {9, 0, 0, 3, RED, EMPTY},
        {9, 0, 0, 0, EMPTY, EMPTY},
    };
    expect_outcomes(cases, ONE_RACE_FULL, ONE_RACE_TURBO);
}

TEST(TwoRaces, OutcomeOfOneCell)
{
    const Outcome cases[] = {
        // cell  R  G  odd   full   turbo
        {EMPTY, 3, 0, 0, RED, RED},
        {EMPTY, 3, 2, 0, RED, RED},
        {EMPTY, 3, 3, 0, EMPTY, EMPTY},  // three of each: no birth
        {EMPTY, 2, 3, 0, GREEN, GREEN},
        {EMPTY, 0, 3, 0, GREEN, GREEN},
        {EMPTY, 4, 3, 0, EMPTY, EMPTY},
        {EMPTY, 3, 4, 0, EMPTY, EMPTY},
        {EMPTY, 2, 1, 0, EMPTY, EMPTY},
        {EMPTY, 2, 2, 0, EMPTY, EMPTY},
        {EMPTY, 0, 0, 3, EMPTY, EMPTY},  // odd bytes count as neither race
        {EMPTY, 3, 0, 3, RED, RED},
        {RED, 1, 0, 0, EMPTY, EMPTY},
        {RED, 2, 0, 0, RED, RED},
        {RED, 2, 1, 0, RED, RED},
        {RED, 2, 2, 0, RED, EMPTY},  // the survival limits differ: 2 against 1
        {RED, 3, 2, 0, RED, EMPTY},
        {RED, 3, 3, 0, EMPTY, EMPTY},
        {RED, 4, 0, 0, EMPTY, EMPTY},
        {RED, 0, 3, 0, EMPTY, EMPTY},
        {RED, 2, 0, 3, RED, RED},
        {GREEN, 0, 1, 0, EMPTY, EMPTY},
        {GREEN, 0, 2, 0, GREEN, GREEN},
        {GREEN, 1, 3, 0, GREEN, GREEN},
        {GREEN, 2, 3, 0, GREEN, EMPTY},
        {GREEN, 2, 2, 0, GREEN, EMPTY},
        {GREEN, 3, 3, 0, EMPTY, EMPTY},
        {GREEN, 0, 4, 0, EMPTY, EMPTY},
        {GREEN, 3, 0, 0, EMPTY, EMPTY},  // foes never keep a cell alive
        {9, 2, 0, 0, EMPTY, EMPTY},      // a byte that is no cell value dies
        {9, 0, 3, 0, EMPTY, EMPTY},
        {200, 3, 0, 0, EMPTY, EMPTY},
    };
    expect_outcomes(cases, TWO_RACES_FULL, TWO_RACES_TURBO);
}

TEST(TwoRaces, TurboSurvivalLimitFollowsTheFoeAllowance)
{
    struct Case {
        std::uint8_t allowance;
        int green;
        std::uint8_t expected;
    };
    // A RED cell with two RED neighbours and `green` GREEN ones.
    const Case cases[] = {{0, 1, RED}, {0, 2, EMPTY}, {1, 2, RED}, {1, 3, EMPTY}, {255, 6, RED}};
    for (const Case& c : cases) {
        foe_allowance = c.allowance;
        EXPECT_EQ(next_of_corner(RED, 2, c.green, 0, TWO_RACES_TURBO), c.expected)
            << "allowance " << int(c.allowance) << ", " << c.green << " foes";
    }
    foe_allowance = 0;
}

TEST(Generations, EmptyStaysEmpty)
{
    for (const Procedure& p : ALL) {
        set_field({});
        soil_scratch_grids();
        p.step();
        EXPECT_TRUE(live_cells().empty()) << p.name;
    }
}

TEST(Generations, EveryCellRedDiesOfCrowding)
{
    for (const Procedure& p : ALL) {
        std::memset(field, RED, sizeof field);
        soil_scratch_grids();
        p.step();
        EXPECT_TRUE(live_cells().empty()) << p.name;
    }
}

TEST(Generations, BlinkerAcrossTheSeam)
{
    const std::vector<Cell> row = {{98, 0, RED}, {99, 0, RED}, {0, 0, RED}};
    const std::vector<Cell> column = {{99, 99, RED}, {99, 0, RED}, {99, 1, RED}};
    for (const Procedure& p : ALL) {
        set_field(row);
        soil_scratch_grids();
        p.step();
        EXPECT_EQ(live_cells(), indexes(column)) << p.name << ", first generation";
        soil_scratch_grids();
        p.step();
        EXPECT_EQ(live_cells(), indexes(row)) << p.name << ", second generation";
    }
}

TEST(OneRace, GreenColumnUnderTheFullScanAndTurbo)
{
    const std::vector<Cell> column = {{50, 49, GREEN}, {50, 50, GREEN}, {50, 51, GREEN}};
    set_field(column);
    step_one_race();
    EXPECT_EQ(live_cells(), indexes({{49, 50, RED}, {50, 50, GREEN}, {51, 50, RED}}));
    EXPECT_EQ(field[at(49, 50)], RED);
    EXPECT_EQ(field[at(50, 50)], GREEN);
    EXPECT_EQ(field[at(51, 50)], RED);
    set_field(column);
    step_one_race_turbo();
    EXPECT_TRUE(live_cells().empty());
}

TEST(Generations, GliderCrossingBothSeamsReturnsAfter400)
{
    // A glider heading down and right from near the bottom-right corner: in
    // 400 generations it travels 100 cells each way, across both seams.
    const std::vector<Cell> glider = {{96, 95, RED}, {97, 96, RED}, {95, 97, RED}, {96, 97, RED}, {97, 97, RED}};
    for (const Procedure& p : ALL)
        for (std::uint8_t race : {RED, GREEN}) {
            if (race == GREEN && (p.step == step_one_race || p.step == step_one_race_turbo))
                continue;  // the one-race rules make RED cells
            std::vector<Cell> start = glider;
            for (Cell& c : start)
                c.value = race;
            set_field(start);
            bool moved = false;
            for (int g = 1; g <= 400; ++g) {
                p.step();
                ASSERT_EQ(live_cells().size(), 5u) << p.name << " generation " << g;
                if (g == 4) {
                    std::vector<Cell> shifted = start;
                    for (Cell& c : shifted)
                        ++c.x, ++c.y;
                    moved = live_cells() == indexes(shifted);
                }
            }
            EXPECT_TRUE(moved) << p.name << ": one cell down and right after four generations";
            EXPECT_EQ(live_cells(), indexes(start)) << p.name;
            for (const Cell& c : start)
                EXPECT_EQ(field[at(c.x, c.y)], race) << p.name;
        }
}

}  // namespace
