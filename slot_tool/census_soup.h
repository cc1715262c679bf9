// The fields of a census: random starting fields ("soups") made from a seed,
// an index and a density alone, and what becomes of each under the
// program's own generation procedures.
#pragma once
#include <cstdint>

#include "life/field.h"
#include "life/generation.h"

// Density in hundredths of a percent, 0 .. 10,000.
constexpr std::int32_t DENSITY_WHOLE = 10'000;

// The soup of (seed, index, density) into grid. The generator, so that
// anyone can make the same fields: SplitMix64, whose value for state s is
//   z = s; z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9; z = (z ^ z >> 27) * 0x94D049BB133111EB;
//   z ^ z >> 31
// and which adds 0x9E3779B97F4A7C15 to its state before each value. The
// soup's stream starts at state mix(mix(seed) + index), mix being that
// value of its argument; cell k (k = x * 100 + y, 0 .. 9,999) takes the
// (k + 1)-th value u. The cell is live when the high 32 bits of u are
// below density * 2^32 / 10,000; a live cell is GREEN when two_races and
// the lowest bit of u is 1, else RED. So the live cells are the same with
// one race or two.
void make_soup(std::uint64_t seed, std::int64_t index, std::int32_t density, bool two_races,
               std::uint8_t* grid);

// The rule settings of a census, as the program's switches.
struct CensusRules {
    StepRules step;                     // the switches and the foe allowance
    std::int64_t generations = 10'000;  // the most computed per soup
};

enum SoupOutcome : std::uint8_t {
    SOUP_EMPTY,     // the field became empty
    SOUP_PERIODIC,  // it repeated an earlier generation
    SOUP_RUNNING,   // neither within the generations computed
};

// Periods of up to GENERATIONS_REMEMBERED - 1 (2,047) generations are found: each
// generation is compared with the GENERATIONS_REMEMBERED - 1 before it.
constexpr int GENERATIONS_REMEMBERED = 2048;

// What became of one soup.
struct SoupResult {
    std::int64_t index = 0;
    std::int64_t settled = 0;  // EMPTY: the first empty generation; PERIODIC: the
                               // first generation of its cycle; RUNNING: unused
    std::int32_t period = 0;   // EMPTY: 1; PERIODIC: the cycle's length; RUNNING: 0
    std::int32_t red = 0, green = 0;  // the last generation computed
    std::int32_t largest = 0;         // the largest population of a generation seen
    SoupOutcome outcome = SOUP_RUNNING;
};

// Runs the field in grid (bytes EMPTY, RED, GREEN) from generation 0 until
// it is empty, repeats an earlier generation or reaches rules.generations,
// each generation made by the engine's step in bits under the rules. Uses
// scratch of its own (one census at a time in a process), no grid of the
// engine.
SoupResult run_soup(const std::uint8_t* grid, const CensusRules& rules);
