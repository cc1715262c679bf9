// Soups and their fate: each generation made by the engine's own step in
// bits, each compared with the generations before it through a ring of
// those generations found by their hashes.
#include "slot_tool/census_soup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "life/bit_field.h"

namespace {
constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15u;

__attribute__((always_inline)) inline std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
    z = (z ^ z >> 27) * 0x94D049BB133111EBu;
    return z ^ z >> 31;
}

CensusCode fastest_census_code()
{
    for (CensusCode c : {CensusCode::AVX512, CensusCode::AVX2})
        if (census_code_available(c))
            return c;
    return CensusCode::PLAIN;
}

// The instructions the census's own loops (the soups' cells, the
// generations' hashes) run in: the widest the processor has, unless a test
// chose others. Their results are the same in all.
CensusCode& census_code()
{
    static CensusCode chosen = fastest_census_code();
    return chosen;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define AVX512_CODE __attribute__((target("avx512f,avx512dq,avx512bw,avx512vpopcntdq"), optimize("O3")))
#define AVX2_CODE __attribute__((target("avx2,popcnt"), optimize("O3")))
#define WIDE_VARIANTS 1
#elif defined(__x86_64__) && defined(__GNUC__)
#define AVX512_CODE __attribute__((target("avx512f,avx512dq,avx512bw,avx512vpopcntdq")))
#define AVX2_CODE __attribute__((target("avx2,popcnt")))
#define WIDE_VARIANTS 1
#endif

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
#if defined(WIDE_VARIANTS)
AVX512_CODE void fill_soup_avx512(std::uint64_t start, std::uint64_t below, std::uint8_t green, std::uint8_t* grid)
{
    fill_soup(start, below, green, grid);
}
#endif
}  // namespace

bool census_code_available(CensusCode code)
{
#if defined(WIDE_VARIANTS)
    __builtin_cpu_init();
    switch (code) {
    case CensusCode::AVX512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vpopcntdq");
    case CensusCode::AVX2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case CensusCode::PLAIN: return true;
    }
#endif
    return code == CensusCode::PLAIN;
}

void use_census_code(CensusCode code) { census_code() = code; }

void make_soup(std::uint64_t seed, std::int64_t index, std::int32_t density, bool two_races,
               std::uint8_t* grid)
{
    const std::uint64_t start = mix(mix(seed) + static_cast<std::uint64_t>(index));
    const std::uint64_t below = (std::uint64_t{1} << 32) * static_cast<std::uint64_t>(density) / DENSITY_WHOLE;
    const std::uint8_t green = two_races ? GREEN : RED;
#if defined(WIDE_VARIANTS)
    if (census_code() == CensusCode::AVX512)
        return fill_soup_avx512(start, below, green, grid);
#endif
    fill_soup_plain(start, below, green, grid);
}

namespace {
// The last GENERATIONS_REMEMBERED generations, by their hashes: generation
// g's in slot g % GENERATIONS_REMEMBERED, heads holding the latest
// generation of each bucket of hashes, previous the one before it in the
// same bucket. Of the fields themselves (in the engine's bits: a soup's
// fields hold only EMPTY, RED and GREEN, so the two planes are the whole
// field, and every bit that is no cell is 0) only every CHECKPOINT_EVERY-th
// is kept: an earlier field with the same hash is stepped again from the
// checkpoint before it to be compared exactly. So a generation writes a
// few bytes, not a field, and all of it stays in the processor's caches.
constexpr int BUCKET_BITS = 12;
constexpr int CHECKPOINT_EVERY = 64;
constexpr int CHECKPOINTS = GENERATIONS_REMEMBERED / CHECKPOINT_EVERY + 1;
struct History {
    std::uint64_t hashes[GENERATIONS_REMEMBERED];
    std::int64_t previous[GENERATIONS_REMEMBERED];
    std::int64_t heads[1 << BUCKET_BITS];
    BitField checkpoints[CHECKPOINTS];  // generation c in slot (c / CHECKPOINT_EVERY) % CHECKPOINTS
    BitField fields[2];                 // generation g in fields[g % 2]
    BitField again[2];                  // an earlier generation stepped again
};
History history;

struct Summary {
    std::uint64_t hash;
    std::int32_t red, green;
};

// The words a generation is hashed over: the columns of the four words of
// its two planes, each with a key of its own.
constexpr int HASHED_WORDS = 4 * FIELD_SIDE;

// Random keys, one for each word hashed (SplitMix64 from 0).
struct HashKeys {
    std::uint64_t k[HASHED_WORDS];
};
constexpr HashKeys make_keys()
{
    HashKeys keys{};
    std::uint64_t state = 0;
    for (std::uint64_t& key : keys.k) {
        state += GOLDEN;
        std::uint64_t z = state;
        z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9u;
        z = (z ^ z >> 27) * 0x94D049BB133111EBu;
        key = z ^ z >> 31;
    }
    return keys;
}
constexpr HashKeys HASH_KEYS = make_keys();

// The words w[0 .. FIELD_SIDE - 1] into the hash, NH fashion: each word
// plus its key, the product of the two halves of that added up (one 32-bit
// product a word, which vector instructions make several at a time), and
// their cells counted.
__attribute__((always_inline)) inline void add_words(const std::uint64_t* w, const std::uint64_t* key,
                                                     std::uint64_t& hash, std::uint64_t& cells)
{
    std::uint64_t h = 0, n = 0;
    for (int k = 0; k < FIELD_SIDE; ++k) {
        const std::uint64_t t = w[k] + key[k];
        h += (t & 0xFFFFFFFFu) * (t >> 32);
        n += static_cast<std::uint64_t>(__builtin_popcountll(w[k]));
    }
    hash += h;
    cells += n;
}

// The hash of a generation (its cells are all there is to it: every bit
// that is no cell is 0) and its RED and GREEN populations.
__attribute__((always_inline)) inline Summary summary_of(const BitField& f)
{
    std::uint64_t h = 0, red = 0, green = 0;
    const std::uint64_t* key = HASH_KEYS.k;
    add_words(f.red.low + FIRST_COLUMN_SLOT, key, h, red);
    add_words(f.red.high + FIRST_COLUMN_SLOT, key + FIELD_SIDE, h, red);
    add_words(f.green.low + FIRST_COLUMN_SLOT, key + 2 * FIELD_SIDE, h, green);
    add_words(f.green.high + FIRST_COLUMN_SLOT, key + 3 * FIELD_SIDE, h, green);
    return {mix(h), static_cast<std::int32_t>(red), static_cast<std::int32_t>(green)};
}

// The same in the instructions of processors that count a vector's bits
// (AVX-512 with VPOPCNTDQ) or a word's (AVX2 machines).
Summary summarise_plain(const BitField& f) { return summary_of(f); }
#if defined(WIDE_VARIANTS)
AVX512_CODE Summary summarise_avx512(const BitField& f) { return summary_of(f); }
AVX2_CODE Summary summarise_avx2(const BitField& f) { return summary_of(f); }
#endif

Summary summarise(const BitField& f)
{
#if defined(WIDE_VARIANTS)
    switch (census_code()) {
    case CensusCode::AVX512: return summarise_avx512(f);
    case CensusCode::AVX2: return summarise_avx2(f);
    case CensusCode::PLAIN: break;
    }
#endif
    return summarise_plain(f);
}

// The engine as the census uses it, all in this one place: the field a
// soup starts from as the engine's bits, and one generation of them into
// another record.
void start_engine(const std::uint8_t* grid, BitField& start) { bits_of_field(grid, start); }

void step_engine(const StepRules& rules, const BitField& from, BitField& to) { step_bits(rules, from, to, nullptr); }

// Whether generation e (of the last GENERATIONS_REMEMBERED) was the field
// now: e stepped again from its checkpoint and compared.
bool was_the_same(const StepRules& rules, std::int64_t e, const BitField& now)
{
    const std::int64_t c = e - e % CHECKPOINT_EVERY;
    const BitField* then = &history.checkpoints[(c / CHECKPOINT_EVERY) % CHECKPOINTS];
    for (std::int64_t g = c; g < e; ++g) {
        BitField& next = history.again[g % 2];
        step_engine(rules, *then, next);
        then = &next;
    }
    return std::memcmp(then, &now, sizeof(BitField)) == 0;
}

// The earlier generation of the last GENERATIONS_REMEMBERED - 1 whose field
// is now, generation g's, whose hash is hash; or -1.
std::int64_t earlier_same(const StepRules& rules, std::int64_t g, std::uint64_t hash, const BitField& now)
{
    const std::int64_t oldest = std::max<std::int64_t>(0, g - GENERATIONS_REMEMBERED + 1);
    for (std::int64_t e = history.heads[hash >> (64 - BUCKET_BITS)]; e >= oldest;
         e = history.previous[e % GENERATIONS_REMEMBERED])
        if (history.hashes[e % GENERATIONS_REMEMBERED] == hash && was_the_same(rules, e, now))
            return e;
    return -1;
}

void remember(std::int64_t g, std::uint64_t hash, const BitField& now)
{
    const int slot = static_cast<int>(g % GENERATIONS_REMEMBERED);
    std::int64_t& head = history.heads[hash >> (64 - BUCKET_BITS)];
    history.hashes[slot] = hash;
    history.previous[slot] = head;
    head = g;
    if (g % CHECKPOINT_EVERY == 0)
        history.checkpoints[(g / CHECKPOINT_EVERY) % CHECKPOINTS] = now;
}
}  // namespace

SoupResult run_soup(const std::uint8_t* grid, const CensusRules& rules)
{
    start_engine(grid, history.fields[0]);
    std::fill(std::begin(history.heads), std::end(history.heads), -1);
    SoupResult r;
    for (std::int64_t g = 0;; ++g) {
        const BitField& now = history.fields[g % 2];
        if (g > 0)
            step_engine(rules.step, history.fields[(g - 1) % 2], history.fields[g % 2]);
        const Summary s = summarise(now);
        r.red = s.red;
        r.green = s.green;
        r.largest = std::max(r.largest, s.red + s.green);
        if (s.red + s.green == 0) {
            r.outcome = SOUP_EMPTY;
            r.settled = g;
            r.period = 1;
            return r;
        }
        const std::int64_t e = earlier_same(rules.step, g, s.hash, now);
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
        remember(g, s.hash, now);
    }
}
