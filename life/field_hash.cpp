// The field's hash: NH (each pair of 32-bit halves, offset by keys of
// their own, multiplied, the products summed) over the column words, then
// mixed. The sum is the engine's keyed_sum, in the instruction set the
// engine uses: it reads each word once, so that a run pays for the hash
// little more than reading the planes costs.
#include "life/field_hash.h"

#include "life/bit_field.h"
#include "life/planes.h"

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
}  // namespace

FieldHash field_hash(const BitField& cells, bool red_only)
{
    const Keys& k = keys();
    const std::uint64_t green = red_only ? k.empty_green : plane_sum(cells.green, k.green);
    const std::uint64_t hash = mixed(plane_sum(cells.red, k.red) + green);
    // Empty only if it sums as an empty plane does, and then looked at.
    const bool green_empty = red_only || (green == k.empty_green && plane_is_empty(cells.green));
    return {hash, hash == k.empty_field && green_empty && plane_is_empty(cells.red), green_empty};
}
