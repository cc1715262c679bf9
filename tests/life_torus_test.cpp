// The reference walk of the torus (steppers, neighbour counts, turbo marks)
// and the grid utilities, checked against plain modular arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "life/field.h"
#include "tests/field_cells.h"
#include "tests/torus_walk.h"

namespace {

// Checks the torus walk and the two-grid helpers against answers worked out separately from
// wrapped coordinates. Expectations come from wrap and at, which take coordinates one step off the
// field and bring them back to the opposite edge. The counting and copying tests work on the
// global grids field and shown, so they write the contents they need before reading them. The
// marking test keeps a grid of its own, with the earlier marks it needs already set.
TEST(Steppers, MoveEveryCellOneStepWithWrap)
{
    struct Direction {
        Stepper step;
        int dx, dy;
        const char* name;
    };
    const Direction directions[] = {
        {move_nw, -1, -1, "nw"}, {move_n, 0, -1, "n"}, {move_ne, 1, -1, "ne"}, {move_w, -1, 0, "w"},
        {move_e, 1, 0, "e"},     {move_sw, -1, 1, "sw"}, {move_s, 0, 1, "s"},   {move_se, 1, 1, "se"},
    };
    for (const Direction& d : directions)
        for (int x = 0; x < FIELD_SIDE; ++x)
            for (int y = 0; y < FIELD_SIDE; ++y) {
                auto sx = static_cast<std::uint8_t>(x), sy = static_cast<std::uint8_t>(y);
                // The stepper changes both coordinates in place, so a fresh pair is made for every
                // start. From (0, 0), nw must give (99, 99), as wrap(-1) is 99.
                d.step(sx, sy);
                ASSERT_EQ(sx, wrap(x + d.dx)) << d.name << " from " << x << "," << y;
                ASSERT_EQ(sy, wrap(y + d.dy)) << d.name << " from " << x << "," << y;
            }
}

TEST(CountNeighbours, SeamsAndCorners)
{
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        std::uint8_t value;
        int x, y;
        int expected;
    };
    // A cell two steps away must not count. In the top seam case, (50, 98) is two rows from (50,
    // 0), so three of the four cells count. In the row 99 case, (4, 98) and (6, 2) are likewise
    // too far, leaving 1.
    const Case cases[] = {
        {"corner's wrapped corners", {{99, 99, RED}, {99, 0, RED}, {0, 99, RED}}, RED, 0, 0, 3},
        {"the cell itself is no neighbour", {{99, 99, RED}, {99, 0, RED}, {0, 99, RED}, {0, 0, RED}}, RED, 0, 0, 3},
        {"far corner, all eight wrapped",
         {{98, 98, RED}, {98, 99, RED}, {98, 0, RED}, {99, 98, RED}, {99, 0, RED}, {0, 98, RED}, {0, 99, RED}, {0, 0, RED}},
         RED, 99, 99, 8},
        {"left seam", {{99, 49, GREEN}, {99, 50, GREEN}, {99, 51, GREEN}, {1, 50, GREEN}}, GREEN, 0, 50, 4},
        {"top seam", {{49, 99, RED}, {50, 99, RED}, {51, 99, RED}, {50, 98, RED}}, RED, 50, 0, 3},
        {"above row 0 is row 99 of the same column", {{5, 99, RED}, {4, 98, RED}, {6, 2, RED}}, RED, 5, 0, 1},
        {"equality: GREEN is not counted as RED", {{10, 10, GREEN}, {11, 10, RED}, {11, 11, 7}}, RED, 10, 11, 1},
        {"an odd byte counts only as itself", {{10, 10, GREEN}, {11, 10, RED}, {11, 11, 7}}, 7, 10, 11, 1},
    };
    for (const Case& c : cases) {
        fill(field, c.cells);
        EXPECT_EQ(count_neighbours(field, c.value, static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)), c.expected)
            << c.name;
    }
}

TEST(CountNeighbours, EveryCellOfARandomFieldForEveryValueTested)
{
    // The fixed seed gives the same field on every run, so a reported cell can be looked at again.
    std::mt19937 rng(7);
    const std::uint8_t values[] = {EMPTY, RED, GREEN, 200};
    for (int k = 0; k < FIELD_CELLS; ++k)
        field[k] = values[rng() % 4];
    for (std::uint8_t value : values)
        for (int x = 0; x < FIELD_SIDE; ++x)
            for (int y = 0; y < FIELD_SIDE; ++y) {
                int expected = 0;
                // Walks the 3 by 3 block and skips its centre, so the count is at most 8. EMPTY is
                // tested as a value too, so empty neighbours are counted by the same rule.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if ((dx != 0 || dy != 0) && field[at(x + dx, y + dy)] == value)
                            ++expected;
                ASSERT_EQ(count_neighbours(field, value, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)), expected)
                    << "value " << int(value) << " at " << x << "," << y;
            }
}

TEST(MarkActive, MarksTheWrappedBlockAndClearsNothing)
{
    struct Case {
        int x, y;
    };
    const Case cases[] = {{0, 0}, {99, 99}, {0, 50}, {99, 0}, {50, 99}, {50, 50}};
    for (const Case& c : cases) {
        // A static grid is zeroed once by the language, not on each pass, so the memset has to
        // remove the previous case's marks.
        static Field active;
        std::memset(active, 0, sizeof active);
        active[at(30, 70)] = 1;  // an earlier mark stays
        mark_active(active, static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y));
        Field expected = {};
        expected[at(30, 70)] = 1;
        // The centre is included here, unlike in the neighbour count: nine cells. For (0, 0) they
        // are columns 99, 0, 1 crossed with rows 99, 0, 1.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                expected[at(c.x + dx, c.y + dy)] = 1;
        // Comparing the whole grid also catches a mark outside the block, a lost mark at (30, 70),
        // or a mark with a value other than 1.
        EXPECT_EQ(std::memcmp(active, expected, sizeof active), 0) << "block at " << c.x << "," << c.y;
    }
}

TEST(GridUtilities, CopyToShownThenClear)
{
    std::mt19937 rng(3);
    Field before;
    for (int k = 0; k < FIELD_CELLS; ++k)
        before[k] = field[k] = static_cast<std::uint8_t>(rng());
    // A known filler replaces whatever shown held, so old contents cannot pass for a successful
    // copy.
    std::memset(shown, 0x55, sizeof shown);
    copy_field_to_shown();
    clear_field();
    // Compared after clear_field, so this also proves that clearing field leaves shown alone.
    EXPECT_EQ(std::memcmp(shown, before, sizeof shown), 0);
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(field[k], EMPTY) << k;
    clear_shown();
    for (int k = 0; k < FIELD_CELLS; ++k)
        ASSERT_EQ(shown[k], EMPTY) << k;
}

}  // namespace
