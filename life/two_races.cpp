// Two-race generations: each race's neighbours counted apart.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/neighbours.h"

std::uint8_t foe_allowance = 0;

namespace {

// The next value of the cell (x, y); foe_limit is the most neighbours of the
// other race a survivor tolerates. A byte that is no cell value gives EMPTY.
std::uint8_t two_race_cell(std::uint8_t x, std::uint8_t y, std::uint16_t foe_limit)
{
    const std::uint8_t cell = field[cell_index(x, y)];
    if (cell == EMPTY) {
        const std::uint8_t r = count_neighbours(RED, x, y);
        const std::uint8_t g = count_neighbours(GREEN, x, y);
        if (r == 3)
            return g <= 2 ? RED : EMPTY;
        if (g == 3)
            return r <= 2 ? GREEN : EMPTY;
        return EMPTY;
    }
    if (cell == RED) {
        const std::uint8_t r = count_neighbours(RED, x, y);
        if (r < 2 || r > 3)
            return EMPTY;
        return count_neighbours(GREEN, x, y) <= foe_limit ? RED : EMPTY;
    }
    if (cell == GREEN) {
        const std::uint8_t g = count_neighbours(GREEN, x, y);
        if (g < 2 || g > 3)
            return EMPTY;
        return count_neighbours(RED, x, y) <= foe_limit ? GREEN : EMPTY;
    }
    return EMPTY;
}

}  // namespace

void step_two_races()
{
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y)
            next_field[cell_index(x, y)] = two_race_cell(x, y, 2);
    std::memcpy(field, next_field, sizeof field);
}

void step_two_races_turbo()
{
    std::memset(active, 0, sizeof active);
    std::memset(next_field, EMPTY, sizeof next_field);
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y)
            if (field[cell_index(x, y)] != 0)
                mark_active(x, y);
    const auto foe_limit = static_cast<std::uint16_t>(foe_allowance + 1);
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y)
            if (active[cell_index(x, y)] != 0)
                next_field[cell_index(x, y)] = two_race_cell(x, y, foe_limit);
    std::memcpy(field, next_field, sizeof field);
}
