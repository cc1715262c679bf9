// The census's hash: keyed sums in eight lanes, in plain code or, where
// the engine runs in AVX-512 and the processor counts bits in its vectors,
// in one vector of eight lanes with the counts beside it.
#include "slot_tool/census_hash.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CENSUS_HASH_AVX512 1
#endif

namespace {
// The words hashed of each half of a plane: the columns' slots, and the
// empty slots after them up to a multiple of eight.
constexpr int WORDS = (FIELD_SIDE + 7) / 8 * 8;  // 104
constexpr int LANES = 8;
static_assert(FIRST_COLUMN_SLOT % LANES == 0 && FIRST_COLUMN_SLOT + WORDS <= COLUMN_SLOTS);

// A key for every word: red low, red high, green low, green high.
struct Keys {
    alignas(64) std::uint64_t words[4][WORDS];
};
constexpr Keys make_keys()
{
    Keys k{};
    std::uint64_t s = 0x2545F4914F6CDD1Du;
    for (auto& half : k.words)
        for (std::uint64_t& w : half)
            s ^= s << 13, s ^= s >> 7, s ^= s << 17, w = s;
    return k;
}
constexpr Keys KEYS = make_keys();

// What an empty green plane adds to each lane: a field hashes the same
// whether its green plane is read or known to be empty.
struct EmptyGreen {
    std::uint64_t lanes[8];
};
constexpr EmptyGreen make_empty_green()
{
    EmptyGreen e{};
    for (int j = 0; j < WORDS; ++j)
        e.lanes[j % 8] += KEYS.words[2][j] + KEYS.words[3][j];
    return e;
}
constexpr EmptyGreen EMPTY_GREEN = make_empty_green();

// The eight lanes' sums into one word: each lane folded and weighted by an
// odd number of its own, then the total mixed.
std::uint64_t hash_of_lanes(const std::uint64_t (&lanes)[LANES])
{
    constexpr std::uint64_t ODD[LANES] = {0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u, 0x94D049BB133111EBu,
                                          0xFF51AFD7ED558CCDu, 0xC4CEB9FE1A85EC53u, 0x2545F4914F6CDD1Du,
                                          0xD6E8FEB86659FD93u, 0xA0761D6478BD642Fu};
    std::uint64_t h = 0;
    for (int i = 0; i < LANES; ++i)
        h += (lanes[i] ^ lanes[i] >> 29) * ODD[i];
    h ^= h >> 33, h *= 0xFF51AFD7ED558CCDu, h ^= h >> 33;
    return h;
}

CountedHash counted(std::uint64_t hash, int red, int green) { return {{hash, red + green == 0, green == 0}, red, green}; }

int plain_plane(const BitPlane& p, const std::uint64_t* low_keys, const std::uint64_t* high_keys,
                std::uint64_t (&lanes)[LANES])
{
    int cells = 0;
    for (int j = 0; j < WORDS; ++j) {
        const std::uint64_t low = p.low[FIRST_COLUMN_SLOT + j], high = p.high[FIRST_COLUMN_SLOT + j];
        lanes[j % LANES] += (low ^ low_keys[j]) + (high ^ high_keys[j]);
        cells += std::popcount(low) + std::popcount(high);
    }
    return cells;
}

#if defined(CENSUS_HASH_AVX512)
#define HASH_CODE __attribute__((target("avx512f,avx512vpopcntdq")))
using Lanes = std::uint64_t __attribute__((vector_size(64)));

HASH_CODE inline Lanes load(const std::uint64_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
HASH_CODE inline Lanes bits_in(Lanes v)
{
    return reinterpret_cast<Lanes>(_mm512_popcnt_epi64(reinterpret_cast<__m512i>(v)));
}
HASH_CODE inline std::uint64_t lanes_total(Lanes v)
{
    std::uint64_t total = 0;
    for (int i = 0; i < LANES; ++i)
        total += v[i];
    return total;
}

template <bool RED_ONLY>
HASH_CODE CountedHash vector_hash(const BitField& cells)
{
    Lanes sum = {}, red = {}, green = {};
    const BitPlane &r = cells.red, &g = cells.green;
#pragma GCC unroll 1
    for (int j = 0; j < WORDS; j += LANES) {
        const int at = FIRST_COLUMN_SLOT + j;
        const Lanes rl = load(r.low + at), rh = load(r.high + at);
        sum += (rl ^ load(KEYS.words[0] + j)) + (rh ^ load(KEYS.words[1] + j));
        red += bits_in(rl) + bits_in(rh);
        if constexpr (!RED_ONLY) {
            const Lanes gl = load(g.low + at), gh = load(g.high + at);
            sum += (gl ^ load(KEYS.words[2] + j)) + (gh ^ load(KEYS.words[3] + j));
            green += bits_in(gl) + bits_in(gh);
        }
    }
    if constexpr (RED_ONLY)
        sum += load(EMPTY_GREEN.lanes);
    std::uint64_t lanes[LANES];
    std::memcpy(lanes, &sum, sizeof lanes);
    return counted(hash_of_lanes(lanes), static_cast<int>(lanes_total(red)), static_cast<int>(lanes_total(green)));
}

HASH_CODE CountedHash avx512_hash(const BitField& cells, bool red_only)
{
    return red_only ? vector_hash<true>(cells) : vector_hash<false>(cells);
}

const bool COUNTS_IN_AVX512 =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq"));
#endif
}  // namespace

CountedHash census_hash_plain(const BitField& cells, bool red_only)
{
    std::uint64_t lanes[LANES] = {};
    const int red = plain_plane(cells.red, KEYS.words[0], KEYS.words[1], lanes);
    int green = 0;
    if (red_only)
        for (int i = 0; i < LANES; ++i)
            lanes[i] += EMPTY_GREEN.lanes[i];
    else
        green = plain_plane(cells.green, KEYS.words[2], KEYS.words[3], lanes);
    return counted(hash_of_lanes(lanes), red, green);
}

CensusHashing census_hashing()
{
#if defined(CENSUS_HASH_AVX512)
    if (COUNTS_IN_AVX512 && vector_code_in_use() == VectorCode::AVX512)
        return avx512_hash;
#endif
    return census_hash_plain;
}
