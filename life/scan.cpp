// Neighbour sums over the torus and the turbo marks.
#include "life/scan.h"

#include <cstring>

#include "life/neighbours.h"

std::uint8_t cell_weight[WEIGHT_AT + FIELD_CELLS + 16];
std::uint8_t column_sum[FIELD_SIDE + FIELD_CELLS + FIELD_SIDE];

namespace {

std::uint16_t live_list[SPARSE_LIMIT];
int live_count = 0;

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
    live_count = 0;
    return visit_non_zero(field, [](int k) {
        if (live_count == SPARSE_LIMIT)
            return false;
        live_list[live_count++] = static_cast<std::uint16_t>(k);
        return true;
    });
}

void mark_listed_cells()
{
    for (int i = 0; i < live_count; ++i)
        mark_active(static_cast<std::uint8_t>(live_list[i] / FIELD_SIDE),
                    static_cast<std::uint8_t>(live_list[i] % FIELD_SIDE));
}
