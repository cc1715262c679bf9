// Two-race generations: each race's neighbours counted apart.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/scan.h"

std::uint8_t foe_allowance = 0;

namespace {

// The next value of a cell from its byte and its neighbour sum n: the RED
// count in the low four bits, sixteen times the GREEN count in the high four.
// An EMPTY cell is born into a race with three neighbours of it and at most
// two of the other; a live cell lives on with two or three of its own race
// and at most foe_limit (0..8) of the other; any other byte becomes EMPTY.
// OR-ing one more of the cell's own race into its count turns "two or three"
// into "three", so that birth and survival are one test on n as it stands,
// which keeps the vector code short.
inline std::uint8_t two_race_cell(std::uint8_t n, std::uint8_t cell, std::uint8_t foe_limit)
{
    // Every value stays a byte, so that the compiler keeps sixteen cells to a vector.
    using Byte = std::uint8_t;
    const bool may_be_red = cell <= RED;                 // EMPTY or RED
    const bool may_be_green = (cell | GREEN) == GREEN;  // EMPTY or GREEN
    const Byte red = n & 0x0F;
    const Byte green16 = n & 0xF0;
    const Byte own_red = (n | cell) & 0x0F;  // one more for a RED cell
    const Byte green_mark = cell == GREEN ? 16 : 0;
    const Byte own_green16 = (n | green_mark) & 0xF0;  // one more for a GREEN cell
    const Byte foe_limit16 = static_cast<Byte>(foe_limit << 4);
    const Byte most_green16 = cell == EMPTY ? 2 << 4 : foe_limit16;
    const Byte most_red = cell == EMPTY ? 2 : foe_limit;
    const bool to_red = may_be_red & (own_red == 3) & (green16 <= most_green16);
    const bool to_green = may_be_green & (own_green16 == 3 << 4) & (red <= most_red);
    const Byte red_part = to_red ? RED : EMPTY;
    const Byte green_part = to_green ? GREEN : EMPTY;
    return red_part | green_part;
}

}  // namespace

void step_two_races()
{
    // Every cell gets a value, whatever its byte: nothing of next_field survives.
    sum_columns(Weight::RACES);
    evaluate_all([](std::uint8_t n, std::uint8_t cell) { return two_race_cell(n, cell, 2); });
    std::memcpy(field, next_field, sizeof field);
}

void step_two_races_turbo()
{
    std::memset(active, 0, sizeof active);
    std::memset(next_field, EMPTY, sizeof next_field);
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    const auto foe_limit = static_cast<std::uint16_t>(foe_allowance + 1);
    const auto limit = static_cast<std::uint8_t>(foe_limit > 8 ? 8 : foe_limit);
    const auto rule = [limit](std::uint8_t n, std::uint8_t cell) { return two_race_cell(n, cell, limit); };
    if (list_live_cells()) {
        mark_listed_cells();
        evaluate_listed_blocks<Weight::RACES>(rule);
    } else if (field_holds_cell_values_only()) {
        // Every live cell is RED or GREEN: the race sums show the live blocks.
        sum_columns(Weight::RACES);
        mark_blocks(0xFF);
        evaluate_marked(rule);
    } else {
        // Other bytes are live but weigh nothing in the race sums: the live
        // blocks come from sums of their own.
        sum_columns(Weight::ANY_LIVE);
        mark_blocks(0xFF);
        sum_columns(Weight::RACES);
        evaluate_marked(rule);
    }
    std::memcpy(field, next_field, sizeof field);
}
