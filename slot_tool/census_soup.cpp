// Soups and their fate: each generation made by the engine's own step in
// bits, each looked for among the generations before it by the repeat
// finder.
#include "slot_tool/census_soup.h"

#include <algorithm>

#include "life/bit_field.h"
#include "life/field_hash.h"
#include "life/repeat_finder.h"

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
// The generations of a soup in turn, and the last GENERATIONS_REMEMBERED
// of them in the repeat finder, planes kept every 64th: an earlier field
// with the same hash is stepped again from those to be compared, so that a
// generation writes a few bytes, not a field, and all of it stays in the
// processor's caches.
constexpr std::uint32_t KEPT_EVERY = 64;
constexpr std::uint32_t BUCKETS = 2 * GENERATIONS_REMEMBERED;
struct SoupRun {
    RepeatFinder finder;
    BitField fields[2];  // generation g in fields[g % 2]
    bool made = false;
};
SoupRun soup_run;
}  // namespace

SoupResult run_soup(const std::uint8_t* grid, const CensusRules& rules)
{
    SoupRun& run = soup_run;
    if (!run.made)
        run.made = repeat_finder_make(run.finder, GENERATIONS_REMEMBERED, KEPT_EVERY, BUCKETS);
    RepeatFinder& finder = run.finder;
    repeat_finder_clear(finder);
    const Generation first = finder.next;
    bits_of_field(grid, run.fields[0]);
    // No procedure makes GREEN cells where there are none, and on RED cells
    // alone every setting makes the same generations: those are stepped by
    // the one-race Turbo procedure, which asks nothing more.
    const bool red_only = plane_is_empty(run.fields[0].green);
    const StepRules step = red_only ? StepRules{} : rules.step;
    SoupResult r;
    for (std::int64_t g = 0;; ++g) {
        const BitField& now = run.fields[g % 2];
        if (g > 0)
            step_bits(step, run.fields[(g - 1) % 2], run.fields[g % 2], nullptr);
        // Its cells counted as it is hashed, in one pass; the hash goes to
        // the repeat finder.
        const FieldHash hash = field_hash_counted(now, red_only, r.red, r.green);
        r.largest = std::max(r.largest, r.red + r.green);
        if (r.red + r.green == 0) {
            r.outcome = SOUP_EMPTY;
            r.settled = g;
            r.period = 1;
            return r;
        }
        const Generation e = !run.made ? NO_GENERATION
                             : g == 0  ? repeat_finder_add_hashed_field(finder, now, hash)
                                       : repeat_finder_add_hashed_step(finder, now, step, hash);
        if (e != NO_GENERATION) {
            r.outcome = SOUP_PERIODIC;
            r.settled = e - first;
            r.period = static_cast<std::int32_t>(g - r.settled);
            return r;
        }
        if (g == rules.generations) {
            r.outcome = SOUP_RUNNING;
            return r;
        }
    }
}
