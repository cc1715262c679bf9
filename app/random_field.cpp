// A random field: one draw of a 64-bit generator per cell, its low 32 bits
// deciding life, a higher bit the race.
#include "app/random_field.h"

#include <random>

#include "life/field.h"

namespace {
std::mt19937_64 generator;
bool seeded = false;

// Live when the low 32 bits fall below 35 % of 2^32.
constexpr std::uint64_t LIVE_BELOW = (std::uint64_t{1} << 32) * RANDOM_LIVE_PERCENT / 100;
}  // namespace

void random_seed(std::uint64_t seed)
{
    generator.seed(seed);
    seeded = true;
}

void random_fill(std::uint8_t* grid, std::uint8_t race, bool both_races)
{
    if (!seeded) {
        std::random_device system;
        random_seed((std::uint64_t{system()} << 32) ^ system());
    }
    for (int k = 0; k < FIELD_CELLS; ++k) {
        std::uint64_t draw = generator();
        if ((draw & 0xFFFFFFFFu) >= LIVE_BELOW)
            grid[k] = EMPTY;
        else if (both_races)
            grid[k] = (draw >> 63) ? GREEN : RED;
        else
            grid[k] = race;
    }
}
