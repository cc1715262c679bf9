// The rules written plainly, cell by cell, as the test oracle of the engine:
// the next value of one cell from its byte and its neighbours' bytes.
#pragma once
#include <cstdint>

#include "life/field.h"
#include "life/generation.h"

inline std::uint8_t reference_cell(const std::uint8_t* grid, int x, int y, const StepRules& rules)
{
    auto at = [grid](int cx, int cy) {
        return grid[((cx + FIELD_SIDE) % FIELD_SIDE) * FIELD_SIDE + (cy + FIELD_SIDE) % FIELD_SIDE];
    };
    const std::uint8_t cell = at(x, y);
    int live = 0, red = 0, green = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) {
                const std::uint8_t b = at(x + dx, y + dy);
                live += b != EMPTY, red += b == RED, green += b == GREEN;
            }
    if (!rules.two_races && !rules.turbo)
        return live == 3 ? RED : live == 2 ? cell : EMPTY;
    if (!rules.two_races)
        return cell != EMPTY ? (red == 2 || red == 3 ? RED : EMPTY) : (red == 3 ? RED : EMPTY);
    const int limit = rules.turbo ? rules.foe_allowance + 1 : 2;
    if (cell == EMPTY)
        return red == 3 && green <= 2 ? RED : green == 3 && red <= 2 ? GREEN : EMPTY;
    if (cell == RED)
        return red >= 2 && red <= 3 && green <= limit ? RED : EMPTY;
    if (cell == GREEN)
        return green >= 2 && green <= 3 && red <= limit ? GREEN : EMPTY;
    return EMPTY;
}

// The generation after grid into out.
inline void reference_generation(const std::uint8_t* grid, std::uint8_t* out, const StepRules& rules)
{
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            out[x * FIELD_SIDE + y] = reference_cell(grid, x, y, rules);
}
