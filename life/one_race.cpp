// One-race generations: birth on three live neighbours, survival on two or three.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/scan.h"

void step_one_race()
{
    // Every non-zero neighbour counts; two neighbours keep the cell's own byte.
    sum_columns(Weight::ANY_LIVE);
    evaluate_all([](std::uint8_t n, std::uint8_t cell) {
        const std::uint8_t born_or_kept = n == 3 ? RED : EMPTY;
        const std::uint8_t unchanged = n == 2 ? cell : EMPTY;
        return static_cast<std::uint8_t>(born_or_kept | unchanged);
    });
    std::memcpy(field, next_field, sizeof field);
}

void step_one_race_turbo()
{
    // Only RED neighbours count; every survivor and every newborn is RED. The
    // sums count RED neighbours in their high four bits; OR-ing one more into
    // a live cell's count turns "two or three" into "three".
    const auto rule = [](std::uint8_t n, std::uint8_t cell) {
        const std::uint8_t live_mark = cell != 0 ? 16 : 0;
        const std::uint8_t own_red16 = (n | live_mark) & 0xF0;
        return own_red16 == 3 << 4 ? RED : EMPTY;
    };
    std::memset(active, 0, sizeof active);
    std::memset(next_field, EMPTY, sizeof next_field);
    if (list_live_cells()) {
        mark_listed_cells();
        evaluate_listed_blocks<Weight::LIVE_AND_RED>(rule);
    } else {
        // The low four bits of the sums count live cells: they show the live blocks.
        sum_columns(Weight::LIVE_AND_RED);
        mark_blocks(0x0F);
        evaluate_marked(rule);
    }
    std::memcpy(field, next_field, sizeof field);
}
