// Two-race generations: each race's neighbours counted apart.
#include "life/generation.h"

#include "life/field.h"
#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/step_outputs.h"
#include "life/planes.h"
#include "life/wide_code.h"
#include "life/turbo_marks.h"

std::uint8_t foe_allowance = 0;

namespace {
Plane live, red, green, to_red, to_green, marks;
RowSums red_sums, green_sums;

// The rule for word w into to_red and to_green; with_marks, the marks too
// (for a field of EMPTY, RED and GREEN cells alone, whose live plane is red
// and green together).
template <bool with_marks>
inline void two_race_word(int w, const Limit& birth, const Limit& survival)
{
    const Count r = count_neighbours_of(red_sums, red, w), g = count_neighbours_of(green_sums, green, w);
    const std::uint64_t empty = ~live[w];
    to_red[w] = (empty & is_three(r) & at_most(g, birth)) | (red[w] & two_or_three(r) & at_most(g, survival));
    to_green[w] = (empty & is_three(g) & at_most(r, birth)) | (green[w] & two_or_three(g) & at_most(r, survival));
    if (with_marks)
        marks[w] = marks_from_count(r, red[w]) | marks_from_count(g, green[w]);
}

WIDE_VECTOR_CODE void two_race_rule(unsigned foe_limit)
{
    const Limit birth = limit_of(2), survival = limit_of(foe_limit);
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        two_race_word<false>(w, birth, survival);
}

// The same, with the marks from the two races' counts.
WIDE_VECTOR_CODE void two_race_rule_and_marks(unsigned foe_limit)
{
    const Limit birth = limit_of(2), survival = limit_of(foe_limit);
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        two_race_word<true>(w, birth, survival);
}

// An EMPTY cell is born into a race with three neighbours of it and at
// most two of the other; a live cell lives on with two or three of its own
// race and at most foe_limit of the other; any other byte becomes EMPTY.
void pack_and_sum()
{
    pack_planes(field, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, copy_of_start);
    sum_rows(red, red_sums);
    sum_rows(green, green_sums);
}
}  // namespace

void step_two_races()
{
    if (empty_and_settled(false))
        return leave_settled_field();
    pack_and_sum();
    two_race_rule(2);
    unpack_planes({to_red, RED, to_green, GREEN, nullptr, nullptr, nullptr, nullptr, changed_by_step}, next_field,
                  field);
}

void step_two_races_turbo()
{
    if (empty_and_settled(true))
        return leave_settled_field();
    // A cell far from any live cell has no neighbour and stays EMPTY, so
    // evaluating every cell gives what evaluating only the marked ones gives.
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    const auto foe_limit = static_cast<std::uint16_t>(foe_allowance + 1);
    pack_and_sum();
    if (live_is(live, red, green)) {
        two_race_rule_and_marks(foe_limit);
    } else {
        two_race_rule(foe_limit);
        marks_from_live(live, marks);
    }
    unpack_planes({to_red, RED, to_green, GREEN, nullptr, nullptr, marks, active, changed_by_step}, next_field,
                  field);
}
