// The field in column planes: from and to the byte grid, and a generation.
#include "life/bit_field.h"

#include <cstring>

#include "life/column_step.h"
#include "life/planes.h"

namespace {

// Plane p (cells in index order) as columns.
void columns_of(const Plane p, BitPlane& out)
{
    for (int k = 0; k < FIRST_COLUMN_SLOT; ++k)
        out.low[k] = out.high[k] = 0;
    for (int k = FIRST_COLUMN_SLOT + FIELD_SIDE; k < COLUMN_SLOTS; ++k)
        out.low[k] = out.high[k] = 0;
    for (int x = 0; x < FIELD_SIDE; ++x) {
        out.low[FIRST_COLUMN_SLOT + x] = bits_from(p, x * FIELD_SIDE);
        out.high[FIRST_COLUMN_SLOT + x] = bits_from(p, x * FIELD_SIDE + 64) & HIGH_ROWS_MASK;
    }
}

// Sets the bits of w from cell k on in index-order plane p.
inline void put_bits(Plane p, int k, std::uint64_t w)
{
    const int word = FIRST_WORD + k / 64, shift = k % 64;
    // Two shifts, so that a shift of 0 does not become one of 64.
    p[word] |= w << shift;
    p[word + 1] |= (w >> 1) >> (63 - shift);
}

// The columns as a plane in index order.
void index_order_of(const BitPlane& in, Plane out)
{
    std::memset(out, 0, sizeof(Plane));
    // Column x's cells from bit 100 x on: its low word at that bit, its
    // high word 64 bits further.
    for (int x = 0; x < FIELD_SIDE; ++x) {
        put_bits(out, x * FIELD_SIDE, in.low[FIRST_COLUMN_SLOT + x]);
        put_bits(out, x * FIELD_SIDE + 64, in.high[FIRST_COLUMN_SLOT + x]);
    }
    out[END_WORD] = 0;  // the high word of column 99 reaches no further than the last cell
}

}  // namespace

bool holds_only_cells(const std::uint8_t* grid)
{
    // Without an early exit, so that the compiler makes it vector code.
    std::uint8_t odd = 0;
    for (int k = 0; k < FIELD_CELLS; ++k)
        odd |= static_cast<std::uint8_t>(grid[k] > GREEN);
    return odd == 0;
}

void bits_of_field(const std::uint8_t* grid, BitField& out)
{
    Plane red, green;  // on the stack: the conversions may run on several threads at once
    pack_planes(grid, RED_PLANE | GREEN_PLANE, nullptr, red, green);
    columns_of(red, out.red);
    columns_of(green, out.green);
}

void field_of_bits(const BitField& in, std::uint8_t* grid)
{
    Plane red, green;  // on the stack: the conversions may run on several threads at once
    index_order_of(in.red, red);
    index_order_of(in.green, green);
    unpack_planes({red, RED, green, GREEN, nullptr, nullptr, nullptr, nullptr, nullptr}, grid, nullptr);
}

void index_planes_of(const BitField& in, Plane red, Plane green)
{
    index_order_of(in.red, red);
    index_order_of(in.green, green);
}

void step_bits(const StepRules& rules, const BitField& from, BitField& to, BitPlane* changed)
{
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    const unsigned foe_limit = rules.two_races && rules.turbo ? static_cast<std::uint16_t>(rules.foe_allowance + 1) : 2;
    step_columns({&from, nullptr, &to, nullptr, changed, rules.two_races, rules.turbo, foe_limit});
}

bool add_cells(BitPlane& into, const BitPlane& cells)
{
    std::uint64_t any = 0;
    for (int k = 0; k < COLUMN_SLOTS; ++k) {
        any |= cells.low[k] | cells.high[k];
        into.low[k] |= cells.low[k];
        into.high[k] |= cells.high[k];
    }
    return any != 0;
}

int population_of(const BitPlane& p)
{
    int n = 0;
    for (int x = 0; x < FIELD_SIDE; ++x)
        n += __builtin_popcountll(p.low[FIRST_COLUMN_SLOT + x]) + __builtin_popcountll(p.high[FIRST_COLUMN_SLOT + x]);
    return n;
}
