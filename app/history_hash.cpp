// The history's hash: NH (each pair of 32-bit halves, offset by keys of
// their own, multiplied, the products summed) over the column words, then
// mixed. It reads each word once, eight at a time, so that a run pays for
// it about what reading the planes costs.
#include "app/history_hash.h"

#include <cstring>

#include "life/bit_field.h"

namespace {
// The words hashed of each half of a plane: the columns' slots, and the
// empty slots after them up to a whole number of vectors.
constexpr int LANES = 8;
constexpr int VECTORS = (FIELD_SIDE + LANES - 1) / LANES;  // 13 of each half
static_assert(FIRST_COLUMN_SLOT % LANES == 0 && FIRST_COLUMN_SLOT + VECTORS * LANES <= COLUMN_SLOTS);
constexpr int PLANE_KEYS = 2 * VECTORS * 2 * LANES;  // two halves, two keys a word

using Words = std::uint64_t __attribute__((vector_size(8 * LANES)));
using Halves = std::uint32_t __attribute__((vector_size(8 * LANES)));

struct Keys {
    alignas(64) std::uint32_t red[PLANE_KEYS];
    alignas(64) std::uint32_t green[PLANE_KEYS];
    std::uint64_t empty_green = 0;  // the sum an empty green plane gives
};

// The sum over the plane's words, and whether any word is set.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
std::uint64_t
plane_sum(const BitPlane& p, const std::uint32_t* keys, std::uint64_t& any)
{
    Words sum = {}, set = {};
    const std::uint64_t* halves[2] = {p.low + FIRST_COLUMN_SLOT, p.high + FIRST_COLUMN_SLOT};
    for (int half = 0; half < 2; ++half)
        for (int v = 0; v < VECTORS; ++v) {
            Halves w, k;
            std::memcpy(&w, halves[half] + v * LANES, sizeof w);
            std::memcpy(&k, keys + (half * VECTORS + v) * 2 * LANES, sizeof k);
            const Words x = reinterpret_cast<Words>(w + k);
            sum += (x & 0xFFFFFFFFu) * (x >> 32);
            set |= reinterpret_cast<Words>(w);
        }
    std::uint64_t total = 0;
    any = 0;
    for (int i = 0; i < LANES; ++i) {
        total += sum[i];
        any |= set[i];
    }
    return total;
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
        std::uint64_t any = 0;
        k.empty_green = plane_sum(none, k.green, any);
        made = true;
    }
    return k;
}
}  // namespace

FieldHash field_hash(const BitField& cells, bool red_only)
{
    const Keys& k = keys();
    std::uint64_t red_any = 0, green_any = 0;
    std::uint64_t sum = plane_sum(cells.red, k.red, red_any);
    sum += red_only ? k.empty_green : plane_sum(cells.green, k.green, green_any);
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdu;
    sum ^= sum >> 33;
    return {sum, (red_any | green_any) == 0};
}
