// The history's hash: NH (each pair of 32-bit halves, offset by keys of
// their own, multiplied, the products summed) over the column words, then
// mixed. It reads each word once, eight at a time, the low and the high
// word of a column with one key vector (the high ones' twisted), so that a
// run pays for it little more than reading the planes costs.
#include "app/history_hash.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "life/bit_field.h"

namespace {
// The words hashed of each half of a plane: the columns' slots, and the
// empty slots after them up to a whole number of vectors.
constexpr int LANES = 8;
constexpr int VECTORS = (FIELD_SIDE + LANES - 1) / LANES;  // 13 of each half
static_assert(FIRST_COLUMN_SLOT % LANES == 0 && FIRST_COLUMN_SLOT + VECTORS * LANES <= COLUMN_SLOTS);
constexpr int PLANE_KEYS = VECTORS * 2 * LANES;  // two keys a word
constexpr std::uint32_t HIGH_TWIST = 0x6A09E667u;

using Words = std::uint64_t __attribute__((vector_size(8 * LANES)));
using Halves = std::uint32_t __attribute__((vector_size(8 * LANES)));

struct Keys {
    alignas(64) std::uint32_t red[PLANE_KEYS];
    alignas(64) std::uint32_t green[PLANE_KEYS];
    std::uint64_t empty_green = 0;  // the sum an empty plane gives with the green keys
    std::uint64_t empty_field = 0;  // the hash of the empty field
};

// The sum over the plane's words: in plain vector code, and, where the
// processor has them, in AVX2 and AVX-512 (whose multiply of the low halves
// of each word the plain code does not give).
std::uint64_t plane_sum_plain(const BitPlane& p, const std::uint32_t* keys)
{
    Words sum = {};
    for (int v = 0; v < VECTORS; ++v) {
        Halves low, high, key;
        std::memcpy(&low, p.low + FIRST_COLUMN_SLOT + v * LANES, sizeof low);
        std::memcpy(&high, p.high + FIRST_COLUMN_SLOT + v * LANES, sizeof high);
        std::memcpy(&key, keys + v * 2 * LANES, sizeof key);
        const Words a = reinterpret_cast<Words>(low + key);
        const Words b = reinterpret_cast<Words>(high + (key ^ HIGH_TWIST));
        sum += (a & 0xFFFFFFFFu) * (a >> 32) + (b & 0xFFFFFFFFu) * (b >> 32);
    }
    std::uint64_t total = 0;
    for (int i = 0; i < LANES; ++i)
        total += sum[i];
    return total;
}

#if defined(__x86_64__) && defined(__GNUC__)
// (GCC 12's AVX-512 intrinsics pass placeholder vectors it then warns of.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f"))) std::uint64_t plane_sum_avx512(const BitPlane& p, const std::uint32_t* keys)
{
    const __m512i twist = _mm512_set1_epi32(static_cast<int>(HIGH_TWIST));
    __m512i sum_low = _mm512_setzero_si512(), sum_high = _mm512_setzero_si512();
    for (int v = 0; v < VECTORS; ++v) {
        const __m512i key = _mm512_load_si512(keys + v * 2 * LANES);
        const __m512i a = _mm512_add_epi32(_mm512_load_si512(p.low + FIRST_COLUMN_SLOT + v * LANES), key);
        const __m512i b = _mm512_add_epi32(_mm512_load_si512(p.high + FIRST_COLUMN_SLOT + v * LANES),
                                           _mm512_xor_si512(key, twist));
        sum_low = _mm512_add_epi64(sum_low, _mm512_mul_epu32(a, _mm512_srli_epi64(a, 32)));
        sum_high = _mm512_add_epi64(sum_high, _mm512_mul_epu32(b, _mm512_srli_epi64(b, 32)));
    }
    // (Summed as unsigned words: the sums wrap round, as they are meant to.)
    alignas(64) std::uint64_t lanes[LANES];
    _mm512_store_si512(lanes, _mm512_add_epi64(sum_low, sum_high));
    std::uint64_t total = 0;
    for (std::uint64_t lane : lanes)
        total += lane;
    return total;
}

__attribute__((target("avx2"))) std::uint64_t plane_sum_avx2(const BitPlane& p, const std::uint32_t* keys)
{
    const __m256i twist = _mm256_set1_epi32(static_cast<int>(HIGH_TWIST));
    __m256i sum_low = _mm256_setzero_si256(), sum_high = _mm256_setzero_si256();
    for (int v = 0; v < 2 * VECTORS; ++v) {
        const __m256i key = _mm256_load_si256(reinterpret_cast<const __m256i*>(keys + v * LANES));
        const __m256i a = _mm256_add_epi32(
            _mm256_load_si256(reinterpret_cast<const __m256i*>(p.low + FIRST_COLUMN_SLOT + v * LANES / 2)), key);
        const __m256i b = _mm256_add_epi32(
            _mm256_load_si256(reinterpret_cast<const __m256i*>(p.high + FIRST_COLUMN_SLOT + v * LANES / 2)),
            _mm256_xor_si256(key, twist));
        sum_low = _mm256_add_epi64(sum_low, _mm256_mul_epu32(a, _mm256_srli_epi64(a, 32)));
        sum_high = _mm256_add_epi64(sum_high, _mm256_mul_epu32(b, _mm256_srli_epi64(b, 32)));
    }
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(sum_low, sum_high));
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
#pragma GCC diagnostic pop
#endif

using PlaneSum = std::uint64_t (*)(const BitPlane&, const std::uint32_t*);

PlaneSum chosen_sum()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return plane_sum_avx512;
    if (__builtin_cpu_supports("avx2"))
        return plane_sum_avx2;
#endif
    return plane_sum_plain;
}

const PlaneSum plane_sum = chosen_sum();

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
        for (std::uint32_t& x : k.red)
            x = next();
        for (std::uint32_t& x : k.green)
            x = next();
        static BitPlane none;  // all zero
        k.empty_green = plane_sum(none, k.green);
        k.empty_field = mixed(plane_sum(none, k.red) + k.empty_green);
        made = true;
    }
    return k;
}
}  // namespace

FieldHash field_hash(const BitField& cells, bool red_only)
{
    const Keys& k = keys();
    std::uint64_t sum = plane_sum(cells.red, k.red);
    sum += red_only ? k.empty_green : plane_sum(cells.green, k.green);
    const std::uint64_t hash = mixed(sum);
    // Empty only if it hashes as the empty field does, and then looked at.
    return {hash, hash == k.empty_field && plane_is_empty(cells.red) && (red_only || plane_is_empty(cells.green))};
}
