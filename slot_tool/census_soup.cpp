// Soups and their fate: each generation made by the program's own
// procedure, each compared with the generations before it through a ring
// of their hashes and compact copies.
#include "slot_tool/census_soup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "life/planes.h"

namespace {
constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15u;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
    z = (z ^ z >> 27) * 0x94D049BB133111EBu;
    return z ^ z >> 31;
}
}  // namespace

void make_soup(std::uint64_t seed, std::int64_t index, std::int32_t density, bool two_races,
               std::uint8_t* grid)
{
    const std::uint64_t start = mix(mix(seed) + static_cast<std::uint64_t>(index));
    const std::uint64_t below = (std::uint64_t{1} << 32) * static_cast<std::uint64_t>(density) / DENSITY_WHOLE;
    const std::uint8_t green = two_races ? GREEN : RED;
    for (int k = 0; k < FIELD_CELLS; ++k) {
        const std::uint64_t u = mix(start + GOLDEN * static_cast<std::uint64_t>(k + 1));
        grid[k] = (u >> 32) < below ? ((u & 1) != 0 ? green : RED) : EMPTY;
    }
}

namespace {
// A generation in compact form: the cells' words of its RED plane, then those
// of its GREEN plane. A soup's fields hold no other bytes, so this is the
// whole field.
constexpr int STATE_WORDS = 2 * CELL_WORDS;
using State = std::uint64_t[STATE_WORDS];

// The last GENERATIONS_REMEMBERED generations, generation g in slot g % GENERATIONS_REMEMBERED,
// found by hash: heads holds the latest generation of each bucket of hashes,
// previous the one before it in the same bucket.
constexpr int BUCKET_BITS = 12;
struct History {
    State states[GENERATIONS_REMEMBERED];
    std::uint64_t hashes[GENERATIONS_REMEMBERED];
    std::int64_t previous[GENERATIONS_REMEMBERED];
    std::int64_t heads[1 << BUCKET_BITS];
};
History history;

Plane red_cells, green_cells;

struct Summary {
    std::uint64_t hash;
    std::int32_t red, green;
};

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define WITH_POPCOUNT __attribute__((target_clones("popcnt", "default")))
#else
#define WITH_POPCOUNT
#endif

// The hash of a state (four lanes of multiply and xor, so that their
// multiplications overlap) and its RED and GREEN populations.
WITH_POPCOUNT Summary summarise(const State s)
{
    std::uint64_t a = 1, b = 2, c = 3, d = 4;
    std::int32_t counts[2] = {0, 0};
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t* w = s + half * CELL_WORDS;
        std::int32_t n = 0;
        int k = 0;
        for (; k + 4 <= CELL_WORDS; k += 4) {
            a = (a ^ w[k]) * GOLDEN;
            b = (b ^ w[k + 1]) * GOLDEN;
            c = (c ^ w[k + 2]) * GOLDEN;
            d = (d ^ w[k + 3]) * GOLDEN;
            n += __builtin_popcountll(w[k]) + __builtin_popcountll(w[k + 1]) + __builtin_popcountll(w[k + 2]) +
                 __builtin_popcountll(w[k + 3]);
        }
        for (; k < CELL_WORDS; ++k) {
            a = (a ^ w[k]) * GOLDEN;
            n += __builtin_popcountll(w[k]);
        }
        counts[half] = n;
    }
    const std::uint64_t h = a ^ (b << 17 | b >> 47) ^ (c << 31 | c >> 33) ^ (d << 47 | d >> 17);
    return {mix(h), counts[0], counts[1]};
}

// The field as it stands, into s.
void read_state(State s)
{
    pack_planes(field, RED_PLANE | GREEN_PLANE, nullptr, red_cells, green_cells);
    std::memcpy(s, red_cells + FIRST_WORD, CELL_WORDS * sizeof(std::uint64_t));
    std::memcpy(s + CELL_WORDS, green_cells + FIRST_WORD, CELL_WORDS * sizeof(std::uint64_t));
}

// The earlier generation of the last GENERATIONS_REMEMBERED whose state is the one
// of generation g (stored, with its hash, in g's slot), or -1.
std::int64_t earlier_same(std::int64_t g, std::uint64_t hash)
{
    const int slot = static_cast<int>(g % GENERATIONS_REMEMBERED);
    const std::int64_t oldest = std::max<std::int64_t>(0, g - GENERATIONS_REMEMBERED + 1);
    for (std::int64_t e = history.heads[hash >> (64 - BUCKET_BITS)]; e >= oldest;
         e = history.previous[e % GENERATIONS_REMEMBERED]) {
        const int other = static_cast<int>(e % GENERATIONS_REMEMBERED);
        if (history.hashes[other] == hash &&
            std::memcmp(history.states[other], history.states[slot], sizeof(State)) == 0)
            return e;
    }
    return -1;
}

void remember(std::int64_t g, std::uint64_t hash)
{
    const int slot = static_cast<int>(g % GENERATIONS_REMEMBERED);
    std::int64_t& head = history.heads[hash >> (64 - BUCKET_BITS)];
    history.hashes[slot] = hash;
    history.previous[slot] = head;
    head = g;
}

// The engine as the census uses it, all in this one place: the field a
// soup starts from, and one generation of it under the rules.
void start_engine(const std::uint8_t* grid) { std::memcpy(field, grid, FIELD_CELLS); }

void step_engine(const StepRules& rules) { step_field(rules, nullptr, nullptr); }
}  // namespace

SoupResult run_soup(const std::uint8_t* grid, const CensusRules& rules)
{
    start_engine(grid);
    std::fill(std::begin(history.heads), std::end(history.heads), -1);
    SoupResult r;
    for (std::int64_t g = 0;; ++g) {
        if (g > 0)
            step_engine(rules.step);
        State& state = history.states[g % GENERATIONS_REMEMBERED];
        read_state(state);
        const Summary s = summarise(state);
        r.red = s.red;
        r.green = s.green;
        r.largest = std::max(r.largest, s.red + s.green);
        if (s.red + s.green == 0) {
            r.outcome = SOUP_EMPTY;
            r.settled = g;
            r.period = 1;
            return r;
        }
        const std::int64_t e = earlier_same(g, s.hash);
        if (e >= 0) {
            r.outcome = SOUP_PERIODIC;
            r.settled = e;
            r.period = static_cast<std::int32_t>(g - e);
            return r;
        }
        if (g == rules.generations) {
            r.outcome = SOUP_RUNNING;
            return r;
        }
        remember(g, s.hash);
    }
}
