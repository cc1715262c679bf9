// Every generation procedure against a plain cell-by-cell reference written
// from the rules, on random fields, generation after generation.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "life/field.h"
#include "life/generation.h"
#include "tests/torus_walk.h"

namespace {

using Grid = std::array<std::uint8_t, FIELD_CELLS>;

bool bit(const Plane p, int k) { return (p[FIRST_WORD + k / 64] >> (k % 64)) & 1; }

int wrap(int v) { return ((v % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE; }
std::uint8_t get(const Grid& g, int x, int y) { return g[wrap(x) * FIELD_SIDE + wrap(y)]; }

// What a rule looks at round (x, y): its neighbours that are live, RED and
// GREEN, and whether a turbo step marks it (a live cell in its 3 x 3 block).
struct Around {
    std::uint8_t cell;
    int live, red, green;
    bool marked;
};

// The counts by the torus walk; marked where the walk's turbo marks of the
// grid's live cells (in turbo_mask) put a 1.
Around around(const Grid& g, const Grid& turbo_mask, int x, int y)
{
    const auto cx = static_cast<std::uint8_t>(x), cy = static_cast<std::uint8_t>(y);
    Around a{get(g, x, y), 0, 0, 0, false};
    a.live = 8 - count_neighbours(g.data(), EMPTY, cx, cy);
    a.red = count_neighbours(g.data(), RED, cx, cy);
    a.green = count_neighbours(g.data(), GREEN, cx, cy);
    a.marked = turbo_mask[cell_index(x, y)] != 0;
    return a;
}

std::uint8_t one_race_full(const Around& a)
{
    return a.live == 3 ? RED : a.live == 2 ? a.cell : EMPTY;
}

std::uint8_t one_race_turbo(const Around& a)
{
    if (!a.marked)
        return EMPTY;
    if (a.cell != 0)
        return a.red == 2 || a.red == 3 ? RED : EMPTY;
    return a.red == 3 ? RED : EMPTY;
}

std::uint8_t two_races(const Around& a, int foe_limit)
{
    const int r = a.red, g = a.green;
    if (a.cell == EMPTY)
        return r == 3 && g <= 2 ? RED : g == 3 && r <= 2 ? GREEN : EMPTY;
    if (a.cell == RED)
        return r >= 2 && r <= 3 && g <= foe_limit ? RED : EMPTY;
    if (a.cell == GREEN)
        return g >= 2 && g <= 3 && r <= foe_limit ? GREEN : EMPTY;
    return EMPTY;
}

std::uint8_t two_races_full(const Around& a) { return two_races(a, 2); }

std::uint8_t two_races_turbo(const Around& a) { return a.marked ? two_races(a, foe_allowance + 1) : EMPTY; }

struct Procedure {
    bool two_races, turbo;
    std::uint8_t (*rule)(const Around&);
    const char* name;
};
const Procedure PROCEDURES[] = {
    {false, false, one_race_full, "step_one_race"},
    {false, true, one_race_turbo, "step_one_race_turbo"},
    {true, false, two_races_full, "step_two_races"},
    {true, true, two_races_turbo, "step_two_races_turbo"},
};

// The next generation by the rule.
void reference_step(const Grid& g, const Procedure& p, Grid& out)
{
    Grid turbo_mask{};
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (g[cell_index(x, y)] != EMPTY)
                mark_active(turbo_mask.data(), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            out[x * FIELD_SIDE + y] = p.rule(around(g, turbo_mask, x, y));
}

Grid current_field()
{
    Grid g;
    std::memcpy(g.data(), field, FIELD_CELLS);
    return g;
}

// The first cell where the engine's field differs from the expected grid, or -1.
int first_difference(const Grid& expected)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        if (field[k] != expected[k])
            return k;
    return -1;
}

// Runs the procedure for the given generations from start, each generation
// checked against the reference, with the old field it copies and the
// changed cells it reports.
void run_against_reference(const Grid& start, const Procedure& p, int generations, const std::string& what)
{
    Grid expected = start;
    std::memcpy(field, start.data(), FIELD_CELLS);
    for (int g = 1; g <= generations; ++g) {
        const Grid before = expected;
        static Grid old;
        static Plane changed;
        old.fill(0xA5);
        step_field(rules_of_switches(p.two_races, p.turbo), old.data(), changed);
        reference_step(before, p, expected);
        ASSERT_EQ(old, before) << p.name << ", " << what << ", generation " << g << ": the old field";
        for (int k = 0; k < FIELD_CELLS; ++k)
            ASSERT_EQ(bit(changed, k), before[k] != expected[k])
                << p.name << ", " << what << ", generation " << g << ": changed bit of cell " << k;
        for (int k = FIELD_CELLS; k < 64 * CELL_WORDS; ++k)
            ASSERT_FALSE(bit(changed, k)) << "bit past the cells " << k;
        const int k = first_difference(expected);
        ASSERT_EQ(k, -1) << p.name << ", " << what << ", generation " << g << ": cell " << k / FIELD_SIDE << ","
                         << k % FIELD_SIDE << " is " << int(field[k]) << ", expected " << int(expected[k]);
    }
}

// A random field: each cell live with the given percentage, its byte drawn from values.
template <std::size_t N>
Grid random_field(unsigned seed, int percent, const std::array<std::uint8_t, N>& values)
{
    std::mt19937 rng(seed);
    Grid g{};
    for (auto& c : g)
        if (static_cast<int>(rng() % 100) < percent)
            c = values[rng() % N];
    return g;
}

const int DENSITIES[] = {1, 3, 15, 35, 60, 90};
const unsigned SEEDS[] = {1, 2, 3};

TEST(AgainstReference, RedOnlyFieldsGiveTheSameGenerationsUnderAllFour)
{
    for (unsigned seed : SEEDS)
        for (int percent : DENSITIES) {
            const Grid start = random_field(seed, percent, std::array<std::uint8_t, 1>{RED});
            Grid finals[4];
            for (int i = 0; i < 4; ++i) {
                run_against_reference(start, PROCEDURES[i], 40,
                                      "RED seed " + std::to_string(seed) + " at " + std::to_string(percent) + "%");
                finals[i] = current_field();
            }
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(finals[i], finals[0]) << PROCEDURES[i].name << " against step_one_race, seed " << seed;
        }
}

TEST(AgainstReference, BothRaces)
{
    for (unsigned seed : SEEDS)
        for (int percent : DENSITIES)
            for (const Procedure& p : PROCEDURES)
                run_against_reference(random_field(seed, percent, std::array<std::uint8_t, 2>{RED, GREEN}), p, 40,
                                      "RED and GREEN seed " + std::to_string(seed) + " at " + std::to_string(percent) + "%");
}

TEST(AgainstReference, EveryByteValue)
{
    std::array<std::uint8_t, 255> bytes;
    for (int b = 1; b <= 255; ++b)
        bytes[b - 1] = static_cast<std::uint8_t>(b);
    // Mostly cell values with odd bytes among them, and fields of any bytes.
    std::array<std::uint8_t, 6> mixed = {RED, RED, GREEN, GREEN, 3, 255};
    for (unsigned seed : SEEDS)
        for (int percent : DENSITIES)
            for (const Procedure& p : PROCEDURES) {
                const std::string what = "seed " + std::to_string(seed) + " at " + std::to_string(percent) + "%";
                run_against_reference(random_field(seed, percent, bytes), p, 10, "any byte, " + what);
                run_against_reference(random_field(seed, percent, mixed), p, 10, "odd bytes among cells, " + what);
            }
}

TEST(AgainstReference, TurboTwoRacesWithOtherFoeAllowances)
{
    for (int allowance : {1, 2, 7, 8, 255})
        for (int percent : DENSITIES) {
            foe_allowance = static_cast<std::uint8_t>(allowance);
            run_against_reference(random_field(5, percent, std::array<std::uint8_t, 2>{RED, GREEN}), PROCEDURES[3], 20,
                                  "foe allowance " + std::to_string(allowance) + " at " + std::to_string(percent) + "%");
        }
    foe_allowance = 0;
}

}  // namespace
