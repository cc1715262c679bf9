// One-race generations: birth on three live neighbours, survival on two or three.
#include "life/generation.h"

#include "life/field.h"
#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/step_outputs.h"
#include "life/planes.h"
#include "life/turbo_marks.h"
#include "life/wide_code.h"

namespace {
Plane live, red, born, kept, marks;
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

// The same, with the marks from the red counts: for a field of RED cells alone.
WIDE_VECTOR_CODE void turbo_rule_and_marks()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const Count n = count_neighbours_of(sums, red, w);
        born[w] = two_or_three(n) & (n.b0 | live[w]);
        marks[w] = marks_from_count(n, red[w]);
    }
}
}  // namespace

void step_one_race()
{
    if (empty_and_settled(false))
        return leave_settled_field();
    // Every non-zero neighbour counts; three make a RED cell, two keep the
    // cell's own byte, whatever it is.
    pack_planes(field, LIVE_PLANE, live, nullptr, nullptr, copy_of_start);
    sum_rows(live, sums);
    full_scan_rule();
    unpack_planes({born, RED, nullptr, 0, kept, field, nullptr, nullptr, changed_by_step}, next_field, field);
}

void step_one_race_turbo()
{
    if (empty_and_settled(true))
        return leave_settled_field();
    // Only RED neighbours count; every survivor and every newborn is RED. A
    // cell far from any live cell has none and stays EMPTY, so evaluating
    // every cell gives what evaluating only the marked ones gives.
    pack_planes(field, LIVE_PLANE | RED_PLANE, live, red, nullptr, copy_of_start);
    sum_rows(red, sums);
    if (live_is(live, red, nullptr)) {
        turbo_rule_and_marks();
    } else {
        turbo_rule();
        marks_from_live(live, marks);
    }
    unpack_planes({born, RED, nullptr, 0, nullptr, nullptr, marks, active, changed_by_step}, next_field, field);
}
