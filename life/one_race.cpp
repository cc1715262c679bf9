// One-race generations: birth on three live neighbours, survival on two or three.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/neighbours.h"

void step_one_race()
{
    using Stepper = void (*)(std::uint8_t&, std::uint8_t&);
    static constexpr Stepper walk[] = {move_nw, move_n, move_ne, move_w, move_e, move_sw, move_s, move_se};
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y) {
            std::uint8_t live = 0;
            for (Stepper step : walk) {
                std::uint8_t sx = x, sy = y;
                step(sx, sy);
                if (field[cell_index(sx, sy)] != 0)
                    ++live;
            }
            const std::uint16_t i = cell_index(x, y);
            next_field[i] = live == 3 ? RED : live == 2 ? field[i] : EMPTY;
        }
    std::memcpy(field, next_field, sizeof field);
}

void step_one_race_turbo()
{
    std::memset(active, 0, sizeof active);
    std::memset(next_field, EMPTY, sizeof next_field);
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y)
            if (field[cell_index(x, y)] != 0)
                mark_active(x, y);
    for (std::uint8_t x = 0; x < FIELD_SIDE; ++x)
        for (std::uint8_t y = 0; y < FIELD_SIDE; ++y) {
            const std::uint16_t i = cell_index(x, y);
            if (active[i] == 0)
                continue;
            const std::uint8_t red = count_neighbours(RED, x, y);
            if (field[i] != 0)
                next_field[i] = red == 2 || red == 3 ? RED : EMPTY;
            else
                next_field[i] = red == 3 ? RED : EMPTY;
        }
    std::memcpy(field, next_field, sizeof field);
}
