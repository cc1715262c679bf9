// The inside of the generation procedures: neighbour sums and the turbo marks.
//
// A dense field is stepped in whole-field passes: one weighs every cell, one
// sums each cell's weight with those of the cells above and below it, and
// the wrapped columns are copied beside the first and the last, so that the
// sum over any cell's 3 x 3 block is three loads at fixed distances. Every
// per-cell loop then runs over all 10,000 cells in index order with no seam
// to test, and the compiler turns it into vector code.
//
// A turbo step on a sparse field instead marks with mark_active round each
// live cell and sums the neighbours of each marked cell alone, so that its
// cost follows the population.
#pragma once
#include <cstdint>
#include <cstring>

#include "life/field.h"

// What a cell contributes to the neighbour sums of the cells round it.
enum class Weight {
    ANY_LIVE,      // 1 for any non-zero byte
    LIVE_AND_RED,  // 1 for any non-zero byte, 16 more for RED: a sum's low four bits
                   // count live cells, the high four RED ones
    RACES,         // 1 for RED, 16 for GREEN: a sum's low four bits count RED, the high four GREEN
};

template <Weight W>
inline std::uint8_t weight_of(std::uint8_t b)
{
    if constexpr (W == Weight::ANY_LIVE)
        return b != 0 ? 1 : 0;
    else if constexpr (W == Weight::LIVE_AND_RED)
        return static_cast<std::uint8_t>((b != 0 ? 1 : 0) | (b == RED ? 16 : 0));
    else
        return static_cast<std::uint8_t>((b == RED ? 1 : 0) | (b == GREEN ? 16 : 0));
}

// ---- Whole-field passes ----

// cell_weight[WEIGHT_AT + k] is the weight of cell k of field; zeros round it.
constexpr int WEIGHT_AT = 16;
extern std::uint8_t cell_weight[WEIGHT_AT + FIELD_CELLS + 16];

// column_sum[FIELD_SIDE + k] is the weight of cell k plus those of the cells
// above and below it; column 99's sums come first, column 0's again last.
extern std::uint8_t column_sum[FIELD_SIDE + FIELD_CELLS + FIELD_SIDE];

// Fills cell_weight and column_sum from field with the given weights.
void sum_columns(Weight weight);

// The weight sum over the 3 x 3 block centred on cell k, the cell included,
// after sum_columns.
inline std::uint8_t block_sum(int k)
{
    return static_cast<std::uint8_t>(column_sum[k] + column_sum[k + FIELD_SIDE] + column_sum[k + 2 * FIELD_SIDE]);
}

// The weight sum over the eight neighbours of cell k, after sum_columns.
inline std::uint8_t neighbour_sum(int k)
{
    return static_cast<std::uint8_t>(block_sum(k) - cell_weight[WEIGHT_AT + k]);
}

// After sum_columns, sets active to 1 at every cell whose block sum has a
// bit of `bits` set, and clears nothing. With weights that make those bits
// count live cells, these are the 3 x 3 blocks round the live cells, wrapped:
// the marks mark_active would make round each of them.
void mark_blocks(std::uint8_t bits);

// Whether every byte of field is EMPTY, RED or GREEN.
bool field_holds_cell_values_only();

// Whether any of the `length` bytes from `bytes` is non-zero (length a
// multiple of 16): OR-ed together sixteen at a time, one vector's worth.
inline bool any_set(const std::uint8_t* bytes, int length)
{
    std::uint8_t any[16] = {};
    for (int start = 0; start < length; start += 16)
        for (int j = 0; j < 16; ++j)
            any[j] = static_cast<std::uint8_t>(any[j] | bytes[start + j]);
    std::uint64_t low, high;
    std::memcpy(&low, any, 8);
    std::memcpy(&high, any + 8, 8);
    return (low | high) != 0;
}

// Whether any of the eight bytes from `bytes` is non-zero.
inline bool any_of_eight_set(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word != 0;
}

// Full scan: next_field[k] = rule(neighbour sum, field[k]) for every cell,
// after sum_columns.
template <class Rule>
inline void evaluate_all(Rule rule)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        next_field[k] = rule(neighbour_sum(k), field[k]);
}

// Cells a dense turbo step evaluates in one go: whole 16-byte vectors.
constexpr int STRETCH = 80;

// Turbo: next_field[k] = rule(neighbour sum, field[k]) for every cell marked
// in active and EMPTY for the others, after sum_columns; a stretch without a
// mark is passed over and keeps what next_field holds (cleared by the step).
template <class Rule>
inline void evaluate_marked(Rule rule)
{
    for (int start = 0; start < FIELD_CELLS; start += STRETCH) {
        if (!any_set(active + start, STRETCH))
            continue;
        for (int k = start; k < start + STRETCH; ++k) {
            const std::uint8_t next = rule(neighbour_sum(k), field[k]);
            next_field[k] = active[k] != 0 ? next : EMPTY;
        }
    }
}

// ---- Cell by cell, for sparse fields ----

// Up to this many live cells a turbo step goes cell by cell.
constexpr int SPARSE_LIMIT = 128;

// Lists the live cells of field in index order, passing over empty
// stretches; false, listing nothing, when there are more than SPARSE_LIMIT.
bool list_live_cells();

// mark_active round each listed live cell.
void mark_listed_cells();

// The weight sum over the eight neighbours of (x, y), read one by one.
template <Weight W>
inline std::uint8_t neighbour_sum_at(int x, int y)
{
    const int left = (x == 0 ? FIELD_SIDE - 1 : x - 1) * FIELD_SIDE;
    const int mid = x * FIELD_SIDE;
    const int right = (x == FIELD_SIDE - 1 ? 0 : x + 1) * FIELD_SIDE;
    const int up = y == 0 ? FIELD_SIDE - 1 : y - 1;
    const int down = y == FIELD_SIDE - 1 ? 0 : y + 1;
    return static_cast<std::uint8_t>(
        weight_of<W>(field[left + up]) + weight_of<W>(field[left + y]) + weight_of<W>(field[left + down]) +
        weight_of<W>(field[mid + up]) + weight_of<W>(field[mid + down]) + weight_of<W>(field[right + up]) +
        weight_of<W>(field[right + y]) + weight_of<W>(field[right + down]));
}

// The live cells list_live_cells found, in index order.
extern std::uint16_t live_list[SPARSE_LIMIT];
extern int live_count;

// Turbo: next_field[k] = rule(neighbour sum, field[k]) for each cell of the
// 3 x 3 block round each listed live cell, the cells mark_active marked,
// each once; the others keep what next_field holds (cleared by the step).
template <Weight W, class Rule>
inline void evaluate_listed_blocks(Rule rule)
{
    std::uint8_t done[FIELD_CELLS / 8] = {};  // one bit per cell
    for (int i = 0; i < live_count; ++i) {
        const int x = live_list[i] / FIELD_SIDE, y = live_list[i] % FIELD_SIDE;
        const int columns[3] = {x == 0 ? FIELD_SIDE - 1 : x - 1, x, x == FIELD_SIDE - 1 ? 0 : x + 1};
        const int rows[3] = {y == 0 ? FIELD_SIDE - 1 : y - 1, y, y == FIELD_SIDE - 1 ? 0 : y + 1};
        for (int c : columns)
            for (int r : rows) {
                const int k = c * FIELD_SIDE + r;
                const auto bit = static_cast<std::uint8_t>(1 << (k & 7));
                if ((done[k >> 3] & bit) != 0)
                    continue;
                done[k >> 3] = static_cast<std::uint8_t>(done[k >> 3] | bit);
                next_field[k] = rule(neighbour_sum_at<W>(c, r), field[k]);
            }
    }
}
