// A random field to start from.
#pragma once
#include <cstdint>

constexpr unsigned RANDOM_LIVE_PERCENT = 35;

// Fills grid anew: each cell live with probability 35 %, in race; with
// both_races, RED or GREEN with equal chances.
void random_fill(std::uint8_t* grid, std::uint8_t race, bool both_races);

// Seeds the generator (tests); it is seeded from the system at first use
// otherwise.
void random_seed(std::uint64_t seed);
