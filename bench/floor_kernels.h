// The yardstick for the generation procedures: for each of the four rule
// sets the least a bit-parallel generation does. It packs field into bit
// planes, counts neighbours with bit-sliced adders and applies the rule in
// plain passes over the planes, and unpacks the result into a grid of its
// own alone, with plain stores. What a procedure does beyond it is what its
// interface asks of it: field rewritten as well, a turbo procedure's marks
// (once), an empty field recognised.
//
// Built from the engine's planes (life/planes.h), so that the two differ
// only in that. floor_kernels_agree() checks them against the procedures.
// Included by one benchmark program: everything here is its own.
#pragma once
#include <cstring>

#include "life/field.h"
#include "life/generation.h"
#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/planes.h"
#include "life/wide_code.h"

namespace floor_kernel {

static Plane live, red, green, out_a, out_b;
static Field next_field;  // the kernels' output
static RowSums sums_a, sums_b;

WIDE_VECTOR_CODE static void one_race_rule()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count n = count_neighbours_of(sums_a, live, w);
        out_a[w] = is_three(n);
        out_b[w] = is_two(n);
    }
}

WIDE_VECTOR_CODE static void one_race_turbo_rule()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count n = count_neighbours_of(sums_a, red, w);
        out_a[w] = two_or_three(n) & (n.b0 | live[w]);
    }
}

WIDE_VECTOR_CODE static void two_race_rule(unsigned foe_limit)
{
    const Limit birth = limit_of(2), survival = limit_of(foe_limit);
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count r = count_neighbours_of(sums_a, red, w), g = count_neighbours_of(sums_b, green, w);
        const std::uint64_t empty = ~live[w];
        out_a[w] = (empty & is_three(r) & at_most(g, birth)) | (red[w] & two_or_three(r) & at_most(g, survival));
        out_b[w] = (empty & is_three(g) & at_most(r, birth)) | (green[w] & two_or_three(g) & at_most(r, survival));
    }
}

static void one_race()
{
    pack_planes(field, LIVE_PLANE, live, nullptr, nullptr);
    sum_rows(live, sums_a);
    one_race_rule();
    unpack_planes({out_a, RED, nullptr, 0, out_b, field, nullptr, nullptr, nullptr}, next_field, nullptr);
}

static void one_race_turbo()
{
    pack_planes(field, LIVE_PLANE | RED_PLANE, live, red, nullptr);
    sum_rows(red, sums_a);
    one_race_turbo_rule();
    unpack_planes({out_a, RED, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}, next_field, nullptr);
}

static void two_races(unsigned foe_limit)
{
    pack_planes(field, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green);
    sum_rows(red, sums_a);
    sum_rows(green, sums_b);
    two_race_rule(foe_limit);
    unpack_planes({out_a, RED, out_b, GREEN, nullptr, nullptr, nullptr, nullptr, nullptr}, next_field, nullptr);
}

static void two_races_full() { two_races(2); }
static void two_races_turbo() { two_races(foe_allowance + 1u); }

}  // namespace floor_kernel

// Whether each floor kernel's next_field equals the bytes its procedure
// leaves in field, generation after generation, from start.
static bool floor_kernels_agree(const std::uint8_t* start, int generations)
{
    void (*const procedures[4])() = {step_one_race, step_one_race_turbo, step_two_races, step_two_races_turbo};
    void (*const kernels[4])() = {floor_kernel::one_race, floor_kernel::one_race_turbo, floor_kernel::two_races_full,
                                  floor_kernel::two_races_turbo};
    for (int p = 0; p < 4; ++p) {
        std::memcpy(field, start, FIELD_CELLS);
        for (int g = 0; g < generations; ++g) {
            kernels[p]();
            static Field expected;
            std::memcpy(expected, floor_kernel::next_field, FIELD_CELLS);
            procedures[p]();
            if (std::memcmp(expected, field, FIELD_CELLS) != 0)
                return false;
        }
    }
    return true;
}
