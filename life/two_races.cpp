// Two-race generations: each race's neighbours counted apart.
#include "life/generation.h"

#include "life/field.h"
#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/step_outputs.h"
#include "life/planes.h"
#include "life/wide_code.h"

namespace {
Plane live, red, green, to_red, to_green;
RowSums red_sums, green_sums;

// The rule for word w into to_red and to_green.
inline void two_race_word(int w, const Limit& birth, const Limit& survival)
{
    const Count r = count_neighbours_of(red_sums, red, w), g = count_neighbours_of(green_sums, green, w);
    const std::uint64_t empty = ~live[w];
    to_red[w] = (empty & is_three(r) & at_most(g, birth)) | (red[w] & two_or_three(r) & at_most(g, survival));
    to_green[w] = (empty & is_three(g) & at_most(r, birth)) | (green[w] & two_or_three(g) & at_most(r, survival));
}

WIDE_VECTOR_CODE void two_race_rule(unsigned foe_limit)
{
    const Limit birth = limit_of(2), survival = limit_of(foe_limit);
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        two_race_word(w, birth, survival);
}

// An EMPTY cell is born into a race with three neighbours of it and at
// most two of the other; a live cell lives on with two or three of its own
// race and at most foe_limit of the other; any other byte becomes EMPTY.
void pack_and_sum(std::uint8_t* old_field)
{
    pack_planes(field, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, old_field);
    sum_rows(red, red_sums);
    sum_rows(green, green_sums);
}
}  // namespace

void two_races_generation(unsigned foe_limit, std::uint8_t* old_field, Plane changed)
{
    if (grid_is_empty(field))
        return leave_settled_field(old_field, changed);
    // A cell far from any live cell has no neighbour and stays EMPTY, so
    // evaluating every cell gives what evaluating only the ones next to a
    // live cell gives: the full scan and turbo differ in the limit alone.
    pack_and_sum(old_field);
    two_race_rule(foe_limit);
    unpack_planes({to_red, RED, to_green, GREEN, nullptr, nullptr, nullptr, nullptr, changed}, next_field, field);
}
