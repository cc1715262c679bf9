// The field's hash: NH (each pair of 32-bit halves, offset by keys of
// their own, multiplied, the products summed) over the column words, then
// mixed. The sum is the engine's keyed_sum, in the instruction set the
// engine uses: it reads each word once, so that a run pays for the hash
// little more than reading the planes costs.
#include "life/field_hash.h"

#include <cstring>

#include "life/bit_field.h"
#include "life/planes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define COUNTED_IN_AVX512 1
#endif

namespace {
// The words hashed of each half of a plane: the columns' slots, and the
// empty slots after them up to a multiple of eight.
constexpr int WORDS = (FIELD_SIDE + 7) / 8 * 8;  // 104
static_assert(FIRST_COLUMN_SLOT % 8 == 0 && FIRST_COLUMN_SLOT + WORDS <= COLUMN_SLOTS);

struct Keys {
    std::uint64_t red[WORDS];
    std::uint64_t green[WORDS];
    std::uint64_t empty_green = 0;  // the sum an empty plane gives with the green keys
    std::uint64_t empty_field = 0;  // the hash of the empty field
};

std::uint64_t plane_sum(const BitPlane& p, const std::uint64_t* keys)
{
    return keyed_sum(p.low + FIRST_COLUMN_SLOT, p.high + FIRST_COLUMN_SLOT, keys, WORDS);
}

std::uint64_t mixed(std::uint64_t sum)
{
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdu;
    return sum ^ (sum >> 33);
}

const Keys& keys()
{
    static Keys k;
    static bool made = false;
    if (!made) {
        std::uint64_t s = 0x9E3779B97F4A7C15u;
        auto next = [&s] {
            s ^= s << 13, s ^= s >> 7, s ^= s << 17;
            return static_cast<std::uint32_t>(s >> 16);
        };
        for (std::uint64_t& x : k.red)
            x = next(), x |= std::uint64_t{next()} << 32;
        for (std::uint64_t& x : k.green)
            x = next(), x |= std::uint64_t{next()} << 32;
        static BitPlane none;  // all zero
        k.empty_green = plane_sum(none, k.green);
        k.empty_field = mixed(plane_sum(none, k.red) + k.empty_green);
        made = true;
    }
    return k;
}

#if defined(COUNTED_IN_AVX512)
#define COUNTED_CODE __attribute__((target("avx512f,avx512vpopcntdq")))
using Lanes = std::uint64_t __attribute__((vector_size(64)));
using Halves = std::uint32_t __attribute__((vector_size(64)));

COUNTED_CODE inline Lanes halves_product(Halves h)
{
    const Lanes v = reinterpret_cast<Lanes>(h);
    return reinterpret_cast<Lanes>(
        _mm512_maskz_mul_epu32(0xFF, reinterpret_cast<__m512i>(v), reinterpret_cast<__m512i>(v >> 32)));
}

COUNTED_CODE inline Lanes bits_in(Halves h)
{
    return reinterpret_cast<Lanes>(_mm512_popcnt_epi64(reinterpret_cast<__m512i>(h)));
}

// The keyed sum of a plane as keyed_sum makes it (life/keyed_sum_lanes.h:
// the second string's keys twisted by 0x6A09E667), its set bits counted in
// the same pass.
COUNTED_CODE std::uint64_t counted_sum(const BitPlane& p, const std::uint64_t* keys, int& cells)
{
    Lanes sum = {}, count = {};
#pragma GCC unroll 1
    for (int j = 0; j < WORDS; j += 8) {
        Halves key, low, high;
        std::memcpy(&key, keys + j, sizeof key);
        std::memcpy(&low, p.low + FIRST_COLUMN_SLOT + j, sizeof low);
        std::memcpy(&high, p.high + FIRST_COLUMN_SLOT + j, sizeof high);
        sum += halves_product(low + key) + halves_product(high + (key ^ 0x6A09E667u));
        count += bits_in(low) + bits_in(high);
    }
    std::uint64_t total = 0, set = 0;
    for (int i = 0; i < 8; ++i)
        total += sum[i], set += count[i];
    cells = static_cast<int>(set);
    return total;
}

const bool COUNTS_IN_AVX512 =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq"));
#endif
}  // namespace

FieldHash field_hash_counted(const BitField& cells, bool red_only, int& red, int& green)
{
#if defined(COUNTED_IN_AVX512)
    if (COUNTS_IN_AVX512 && vector_code_in_use() == VectorCode::AVX512) {
        const Keys& k = keys();
        green = 0;
        const std::uint64_t green_sum = red_only ? k.empty_green : counted_sum(cells.green, k.green, green);
        const std::uint64_t hash = mixed(counted_sum(cells.red, k.red, red) + green_sum);
        return {hash, red == 0 && green == 0, green == 0};
    }
#endif
    red = population_of(cells.red);
    green = red_only ? 0 : population_of(cells.green);
    return field_hash(cells, red_only);
}

FieldHash field_hash(const BitField& cells, bool red_only)
{
    const Keys& k = keys();
    const std::uint64_t green = red_only ? k.empty_green : plane_sum(cells.green, k.green);
    const std::uint64_t hash = mixed(plane_sum(cells.red, k.red) + green);
    // Empty only if it sums as an empty plane does, and then looked at.
    const bool green_empty = red_only || (green == k.empty_green && plane_is_empty(cells.green));
    return {hash, hash == k.empty_field && green_empty && plane_is_empty(cells.red), green_empty};
}
