// The generation kernel and the byte conversions in single 64-bit words:
// one column, or eight cells' bytes, at a time.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "life/field.h"
#include "life/vector_sets.h"

namespace {
using Lanes = std::uint64_t;
constexpr int LANE_WORDS = 1;
#define LANE_CODE

constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Fu;

// Bit 7 of each byte set when the byte is non-zero, without carries between bytes.
inline std::uint64_t non_zero_tops(std::uint64_t w) { return (((w & LOW_SEVEN) + LOW_SEVEN) | w) & ~LOW_SEVEN; }

inline Lanes halves_product(Lanes v) { return (v & 0xFFFFFFFFu) * (v >> 32); }

inline std::uint64_t nonzero_words(Lanes v) { return v != 0; }

inline std::uint64_t equal_bytes(Lanes a, Lanes b)
{
    // The eight top bits gathered into one byte.
    return ~(((non_zero_tops(a ^ b) >> 7) * 0x0102040810204080u) >> 56) & 0xFF;
}

// spread[b]: byte i is 0xFF where bit i of b is set, 0 elsewhere.
struct Spread {
    std::uint64_t of[256];
};
constexpr Spread spread_table()
{
    Spread s{};
    for (unsigned b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (1u << i))
                s.of[b] |= std::uint64_t{0xFF} << (8 * i);
    return s;
}
constexpr Spread spread = spread_table();

inline Lanes bytes_where(std::uint64_t bits, Lanes v) { return spread.of[bits & 0xFF] & v; }

#include "life/lane_ops.h"
#include "life/lane_kernel.h"
#include "life/cell_bits_lanes.h"
#include "life/keyed_sum_lanes.h"
#include "life/cell_count_lanes.h"

void step_columns_portable(const ColumnStep& step) { step_columns_here(step); }
}  // namespace

const VectorSet PORTABLE_LANES = {step_columns_portable, cell_bits_here, differing_bits_here, cell_bytes_here,
                                  grid_is_empty_here, holds_only_cells_here, keyed_sum_here, cells_set_here};
