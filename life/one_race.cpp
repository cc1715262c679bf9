// One-race generations: birth on three live neighbours, survival on two or three.
#include "life/generation.h"

#include "life/field.h"
#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/step_outputs.h"
#include "life/planes.h"
#include "life/wide_code.h"

namespace {
Plane live, red, born, kept;
RowSums sums;

WIDE_VECTOR_CODE void full_scan_rule()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count n = count_neighbours_of(sums, live, w);
        born[w] = is_three(n);
        kept[w] = is_two(n);
    }
}

WIDE_VECTOR_CODE void turbo_rule()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count n = count_neighbours_of(sums, red, w);
        born[w] = two_or_three(n) & (n.b0 | live[w]);
    }
}
}  // namespace

void one_race_full_scan(std::uint8_t* old_field, Plane changed)
{
    if (grid_is_empty(field))
        return leave_settled_field(old_field, changed);
    // Every non-zero neighbour counts; three make a RED cell, two keep the
    // cell's own byte, whatever it is.
    pack_planes(field, LIVE_PLANE, live, nullptr, nullptr, old_field);
    sum_rows(live, sums);
    full_scan_rule();
    unpack_planes({born, RED, nullptr, 0, kept, field, nullptr, nullptr, changed}, next_field, field);
}

void one_race_turbo(std::uint8_t* old_field, Plane changed)
{
    if (grid_is_empty(field))
        return leave_settled_field(old_field, changed);
    // Only RED neighbours count; every survivor and every newborn is RED. A
    // cell far from any live cell has none and stays EMPTY, so evaluating
    // every cell gives what evaluating only the ones next to a live cell gives.
    pack_planes(field, LIVE_PLANE | RED_PLANE, live, red, nullptr, old_field);
    sum_rows(red, sums);
    turbo_rule();
    unpack_planes({born, RED, nullptr, 0, nullptr, nullptr, nullptr, nullptr, changed}, next_field, field);
}
