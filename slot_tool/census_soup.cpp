// Soups and their fate: each generation made by the engine's own step in
// bits, each looked for among the generations before it
// (slot_tool/census_repeats.h).
#include "slot_tool/census_soup.h"

#include <algorithm>

#include "life/bit_field.h"
#include "slot_tool/census_hash.h"
#include "slot_tool/census_repeats.h"

namespace {
constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15u;

__attribute__((always_inline)) inline std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
    z = (z ^ z >> 27) * 0x94D049BB133111EBu;
    return z ^ z >> 31;
}

__attribute__((always_inline)) inline void fill_soup(std::uint64_t start, std::uint64_t below, std::uint8_t green,
                                                     std::uint8_t* grid)
{
    for (int k = 0; k < FIELD_CELLS; ++k) {
        const std::uint64_t u = mix(start + GOLDEN * static_cast<std::uint64_t>(k + 1));
        grid[k] = (u >> 32) < below ? ((u & 1) != 0 ? green : RED) : EMPTY;
    }
}

void fill_soup_plain(std::uint64_t start, std::uint64_t below, std::uint8_t green, std::uint8_t* grid)
{
    fill_soup(start, below, green, grid);
}
// In the engine's AVX-512 set, when the engine uses it: eight cells at a time.
#if defined(__x86_64__) && defined(__GNUC__)
#define AVX512_SOUP 1
__attribute__((target("avx512f,avx512bw,avx512dq"))) void fill_soup_avx512(std::uint64_t start, std::uint64_t below,
                                                                           std::uint8_t green, std::uint8_t* grid)
{
    fill_soup(start, below, green, grid);
}
#endif
}  // namespace

void make_soup(std::uint64_t seed, std::int64_t index, std::int32_t density, bool two_races,
               std::uint8_t* grid)
{
    const std::uint64_t start = mix(mix(seed) + static_cast<std::uint64_t>(index));
    const std::uint64_t below = (std::uint64_t{1} << 32) * static_cast<std::uint64_t>(density) / DENSITY_WHOLE;
    const std::uint8_t green = two_races ? GREEN : RED;
#if defined(AVX512_SOUP)
    if (vector_code_in_use() == VectorCode::AVX512)
        return fill_soup_avx512(start, below, green, grid);
#endif
    fill_soup_plain(start, below, green, grid);
}

namespace {
// The generations of a soup in turn, each looked for among those before it
// (slot_tool/census_repeats.h).
struct SoupRun {
    CensusRepeats repeats;
    BitField fields[2];  // generation g in fields[g % 2]
};
SoupRun soup_run;
}  // namespace

SoupResult run_soup(const std::uint8_t* grid, const CensusRules& rules)
{
    SoupRun& run = soup_run;
    bits_of_field(grid, run.fields[0]);
    // No procedure makes GREEN cells where there are none, and on RED cells
    // alone every setting makes the same generations: those are stepped by
    // the one-race Turbo procedure, which asks nothing more.
    const bool red_only = plane_is_empty(run.fields[0].green);
    const StepRules step = red_only ? StepRules{} : rules.step;
    const CensusHashing hashing = census_hashing();
    census_repeats_start(run.repeats, step, red_only);
    SoupResult r;
    for (std::int64_t g = 0;; ++g) {
        const BitField& now = run.fields[g % 2];
        // The generation after is made before this one is hashed and looked
        // for (into the record of the one before, which nothing asks for
        // again): this one's planes are then long written when they are
        // read, and the processor does the look beside the next step.
        if (g < rules.generations)
            step_bits(step, now, run.fields[(g + 1) % 2], nullptr);
        // Its cells counted as it is hashed, in one pass.
        const CountedHash made = hashing(now, red_only);
        r.red = made.red, r.green = made.green;
        r.largest = std::max(r.largest, r.red + r.green);
        if (r.red + r.green == 0) {
            r.outcome = SOUP_EMPTY;
            r.settled = g;
            r.period = 1;
            return r;
        }
        const std::int64_t e = census_repeats_add(run.repeats, g, now, made.hash.hash);
        if (e >= 0) {
            r.outcome = SOUP_PERIODIC;
            r.settled = e;
            r.period = static_cast<std::int32_t>(g - r.settled);
            return r;
        }
        if (g == rules.generations) {
            r.outcome = SOUP_RUNNING;
            return r;
        }
    }
}
