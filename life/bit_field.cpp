// The field in column planes: from and to the byte grid, and a generation.
#include "life/bit_field.h"

#include <cstring>

#include "life/column_step.h"
#include "life/planes.h"

namespace {

// The 64 bits of the words from o from bit `bit` on.
inline std::uint64_t get_bits(const std::uint64_t* o, int bit)
{
    const std::uint64_t low = o[bit / 64] >> (bit % 64);
    return bit % 64 == 0 ? low : low | o[bit / 64 + 1] << (64 - bit % 64);
}

}  // namespace

// Plane p (cells in index order) as columns, sixteen columns (25 words) at
// a time, as index_order_of writes them.
void columns_of(const Plane p, BitPlane& out)
{
    for (int k = 0; k < FIRST_COLUMN_SLOT; ++k)
        out.low[k] = out.high[k] = 0;
    for (int k = FIRST_COLUMN_SLOT + FIELD_SIDE; k < COLUMN_SLOTS; ++k)
        out.low[k] = out.high[k] = 0;
    for (int group = 0; group * 16 < FIELD_SIDE; ++group) {
        const std::uint64_t* const o = p + FIRST_WORD + 25 * group;
        const int first = 16 * group;
#pragma GCC unroll 16
        for (int c = 0; c < 16; ++c) {
            if (first + c >= FIELD_SIDE)
                break;
            out.low[FIRST_COLUMN_SLOT + first + c] = get_bits(o, 100 * c);
            out.high[FIRST_COLUMN_SLOT + first + c] = get_bits(o, 100 * c + 64) & HIGH_ROWS_MASK;
        }
    }
}

namespace {

// Sets the bits of w from bit `bit` on in the words from o.
inline void put_bits(std::uint64_t* o, int bit, std::uint64_t w)
{
    o[bit / 64] |= w << (bit % 64);
    if (bit % 64 != 0)
        o[bit / 64 + 1] |= w >> (64 - bit % 64);
}

}  // namespace

// The columns as a plane in index order: column x's cells are bits
// 100 x .. 100 x + 99, its low word and then its high word. Sixteen
// columns fill 25 words exactly, so within a group of them every place is
// known when the loop is unrolled.
void index_order_of(const BitPlane& in, Plane out)
{
    std::memset(out, 0, sizeof(Plane));
    for (int group = 0; group * 16 < FIELD_SIDE; ++group) {
        std::uint64_t* const o = out + FIRST_WORD + 25 * group;
        const int first = 16 * group;
#pragma GCC unroll 16
        for (int c = 0; c < 16; ++c) {
            if (first + c >= FIELD_SIDE)
                break;
            put_bits(o, 100 * c, in.low[FIRST_COLUMN_SLOT + first + c]);
            put_bits(o, 100 * c + 64, in.high[FIRST_COLUMN_SLOT + first + c]);
        }
    }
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
    unpack_planes({.a = red, .value_a = RED, .b = green, .value_b = GREEN}, grid);
}

void index_planes_of(const BitField& in, Plane red, Plane green)
{
    index_order_of(in.red, red);
    index_order_of(in.green, green);
}

void index_plane_of(const BitPlane& in, Plane out) { index_order_of(in, out); }

void step_bits(const StepRules& rules, const BitField& from, BitField& to, BitPlane* changed)
{
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    const unsigned foe_limit = rules.two_races && rules.turbo ? static_cast<std::uint16_t>(rules.foe_allowance + 1) : 2;
    step_columns({&from, nullptr, &to, nullptr, changed, rules.two_races, rules.turbo, foe_limit});
}

namespace {
// The set bits of w, without an instruction the build's target may lack.
inline int bits_in(std::uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((w * 0x0101010101010101u) >> 56);
}
}  // namespace

void bit_run_restart(BitRun& run)
{
    run.before = StepsBefore::NONE;
    run.changed_by[0] = run.changed_by[1] = nullptr;
}

namespace {
// More columns than this in or beside a marked one make a busy field: a
// step that passes over the rest saves less than its marks cost. A busy
// run of steps looks again every BUSY_LOOK-th step.
constexpr int BUSY_COLUMNS = FIELD_SIDE / 2;
constexpr std::uint32_t BUSY_LOOK = 16;

int columns_marked(const ColumnMarks& m) { return bits_in(m.differs[0]) + bits_in(m.differs[1]); }

// The columns in or beside a marked one, round the torus: those whose rules
// a step that passes over the repeating ones still applies.
ColumnMarks columns_beside(const ColumnMarks& m)
{
    constexpr int HIGH_COLUMNS = FIELD_SIDE - 64;
    constexpr std::uint64_t HIGH_MASK = (std::uint64_t{1} << HIGH_COLUMNS) - 1;
    const std::uint64_t low = m.differs[0], high = m.differs[1];
    const std::uint64_t right_low = low << 1 | high >> (HIGH_COLUMNS - 1);  // column x marked at x + 1
    const std::uint64_t right_high = (high << 1 | low >> 63) & HIGH_MASK;
    const std::uint64_t left_low = low >> 1 | high << 63;  // and at x - 1
    const std::uint64_t left_high = high >> 1 | (low & 1) << (HIGH_COLUMNS - 1);
    return {{low | right_low | left_low, high | right_high | left_high}};
}
}  // namespace

bool step_bit_run(BitRun& run, const StepRules& rules, BitPlane* changed)
{
    const StepRules& last = run.last_rules;
    const bool same = same_rules(rules, last);
    // TWO says the last two steps were under the same rules; under others
    // the record written into still holds the generation before, but not
    // one these rules made.
    const StepsBefore before = same || run.before == StepsBefore::NONE ? run.before : StepsBefore::ONE;
    const int from = run.current, to = 1 - run.current;
    // Marking the changed columns and passing over those that repeat pays
    // where few columns change. Where most columns are in or beside one
    // that changed (a field of oscillators of period 3 or more, a young
    // soup), a step marks nothing (every column then counts as changed) but
    // every BUSY_LOOK-th, which marks them, so that the step after sees
    // whether that is still so.
    StepsBefore asked = before;
    const int marked = before == StepsBefore::TWO ? columns_marked(run.marks[from]) : FIELD_SIDE;
    // (A column marked puts at most three in or beside it: with few marked,
    // as on a settled field, the look at those beside them is left out.)
    if (before == StepsBefore::TWO && 3 * marked > BUSY_COLUMNS &&
        columns_marked(columns_beside(run.marks[from])) > BUSY_COLUMNS)
        asked = run.busy_steps++ % BUSY_LOOK == 0 ? StepsBefore::ONE : StepsBefore::NONE;
    else
        run.busy_steps = 0;
    // The whole field as two generations back: to holds the new generation,
    // and its changed cells are the last step's (t xor t - 1), which are
    // also those of the step before (t - 1 xor t - 2, t - 2 being t).
    const bool repeats = asked == StepsBefore::TWO && marked == 0;
    if (repeats && changed != nullptr && (changed == run.changed_by[0] || changed == run.changed_by[1])) {
        run.marks[to] = {};
    } else {
        const unsigned foe_limit =
            rules.two_races && rules.turbo ? static_cast<std::uint16_t>(rules.foe_allowance + 1) : 2;
        step_columns({&run.planes[from], nullptr, &run.planes[to], nullptr, changed, rules.two_races, rules.turbo,
                      foe_limit, &run.marks[from], &run.marks[to], asked});
    }
    run.changed_by[1] = run.changed_by[0];
    run.changed_by[0] = changed;
    run.current = to;
    run.last_rules = rules;
    run.before = before != StepsBefore::NONE && same ? StepsBefore::TWO : StepsBefore::ONE;
    return repeats;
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
    return cells_set(p.low + FIRST_COLUMN_SLOT, FIELD_SIDE) + cells_set(p.high + FIRST_COLUMN_SLOT, FIELD_SIDE);
}

void cells_differing(const BitField& a, const BitField& b, BitPlane& out)
{
    for (int k = 0; k < COLUMN_SLOTS; ++k) {
        out.low[k] = (a.red.low[k] ^ b.red.low[k]) | (a.green.low[k] ^ b.green.low[k]);
        out.high[k] = (a.red.high[k] ^ b.red.high[k]) | (a.green.high[k] ^ b.green.high[k]);
    }
}

bool plane_is_empty(const BitPlane& p)
{
    // Eight columns at a time: on a busy field the first columns hold a cell.
    constexpr int END = FIRST_COLUMN_SLOT + FIELD_SIDE;
    for (int first = FIRST_COLUMN_SLOT; first < END; first += 8) {
        std::uint64_t any = 0;
        for (int k = first; k < first + 8 && k < END; ++k)
            any |= p.low[k] | p.high[k];
        if (any != 0)
            return false;
    }
    return true;
}
