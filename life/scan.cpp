// Neighbour sums over the torus and the turbo marks.
#include "life/scan.h"

#include <cstring>

#include "life/neighbours.h"

std::uint8_t cell_weight[WEIGHT_AT + FIELD_CELLS + 16];
std::uint8_t column_sum[FIELD_SIDE + FIELD_CELLS + FIELD_SIDE];

std::uint16_t live_list[SPARSE_LIMIT];
int live_count = 0;

namespace {

// The number of non-zero bytes among the eight from `bytes`.
int non_zero_bytes(const std::uint8_t* bytes)
{
    constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7F;
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    // Bit 7 of each byte set when the byte is non-zero, without carries between bytes.
    const std::uint64_t top_bits = (((word & LOW_SEVEN) + LOW_SEVEN) | word) & ~LOW_SEVEN;
    // One per non-zero byte, summed into the highest byte.
    return static_cast<int>(((top_bits >> 7) * 0x0101010101010101) >> 56);
}

template <Weight W>
void weigh_cells()
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        cell_weight[WEIGHT_AT + k] = weight_of<W>(field[k]);
}

}  // namespace

void sum_columns(Weight weight)
{
    switch (weight) {
    case Weight::ANY_LIVE: weigh_cells<Weight::ANY_LIVE>(); break;
    case Weight::LIVE_AND_RED: weigh_cells<Weight::LIVE_AND_RED>(); break;
    case Weight::RACES: weigh_cells<Weight::RACES>(); break;
    }
    const std::uint8_t* w = cell_weight + WEIGHT_AT;
    std::uint8_t* sum = column_sum + FIELD_SIDE;
    // In index order the cell above row 0 would be the previous column's row
    // 99; those two rows of every column are put right afterwards.
    for (int k = 0; k < FIELD_CELLS; ++k)
        sum[k] = static_cast<std::uint8_t>(w[k - 1] + w[k] + w[k + 1]);
    for (int top = 0; top < FIELD_CELLS; top += FIELD_SIDE) {
        const int bottom = top + FIELD_SIDE - 1;
        sum[top] = static_cast<std::uint8_t>(w[bottom] + w[top] + w[top + 1]);
        sum[bottom] = static_cast<std::uint8_t>(w[bottom - 1] + w[bottom] + w[top]);
    }
    std::memcpy(column_sum, sum + FIELD_CELLS - FIELD_SIDE, FIELD_SIDE);
    std::memcpy(column_sum + FIELD_SIDE + FIELD_CELLS, sum, FIELD_SIDE);
}

void mark_blocks(std::uint8_t bits)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        active[k] = static_cast<std::uint8_t>(active[k] | ((block_sum(k) & bits) != 0 ? 1 : 0));
}

bool field_holds_cell_values_only()
{
    // Sixteen running maxima, one vector's worth, taken together at the end.
    std::uint8_t highest[16] = {};
    for (int start = 0; start < FIELD_CELLS; start += 16)
        for (int j = 0; j < 16; ++j)
            highest[j] = field[start + j] > highest[j] ? field[start + j] : highest[j];
    std::uint8_t any_above = 0;
    for (std::uint8_t h : highest)
        any_above = static_cast<std::uint8_t>(any_above | (h > GREEN ? 1 : 0));
    return any_above == 0;
}

bool list_live_cells()
{
    // Counted first, without a branch per cell, so that a dense field is
    // given up on quickly; the stretches holding live cells are noted for
    // the listing.
    constexpr int STRETCHES = FIELD_CELLS / STRETCH;
    std::uint8_t occupied[STRETCHES];
    int occupied_count = 0;
    int count = 0;
    for (int s = 0; s < STRETCHES; ++s) {
        const std::uint8_t* stretch = field + s * STRETCH;
        if (!any_set(stretch, STRETCH))
            continue;
        for (int word = 0; word < STRETCH; word += 8)
            count += non_zero_bytes(stretch + word);
        if (count > SPARSE_LIMIT)
            return false;
        occupied[occupied_count++] = static_cast<std::uint8_t>(s);
    }
    live_count = 0;
    for (int i = 0; i < occupied_count; ++i)
        for (int k = occupied[i] * STRETCH; k < (occupied[i] + 1) * STRETCH; k += 8)
            if (any_of_eight_set(field + k))
                for (int j = k; j < k + 8; ++j)
                    if (field[j] != 0) {
                        if (live_count == SPARSE_LIMIT)
                            return false;  // never, with the count above right
                        live_list[live_count++] = static_cast<std::uint16_t>(j);
                    }
    return true;
}

void mark_listed_cells()
{
    for (int i = 0; i < live_count; ++i)
        mark_active(static_cast<std::uint8_t>(live_list[i] / FIELD_SIDE),
                    static_cast<std::uint8_t>(live_list[i] % FIELD_SIDE));
}
