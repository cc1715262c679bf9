// The field as bit planes by columns: the form a run keeps the field in
// between generations, so that a generation touches no byte grid.
//
// Column x of a plane is two words: rows 0..63 in low, bit y for row y, and
// rows 64..99 in high, bit y - 64; the words of the columns follow one
// another, so that the columns to the left and right of a run of columns
// are the words beside it and one vector instruction takes several columns.
//
// For the history of a run (or any other use that keeps generations), the
// planes themselves are the compact form: 200 words a plane, and the two
// planes of a BitField say everything about a field of EMPTY, RED and
// GREEN cells.
#pragma once
#include <cstdint>

#include "life/field.h"
#include "life/generation.h"
#include "life/planes.h"

constexpr int COLUMN_SLOTS = 120;     // words of low and of high, with room round the columns
constexpr int FIRST_COLUMN_SLOT = 8;  // the slot of column 0; column x is at FIRST_COLUMN_SLOT + x
constexpr int HIGH_ROWS = FIELD_SIDE - 64;                                   // 36 rows in high
constexpr std::uint64_t HIGH_ROWS_MASK = (std::uint64_t{1} << HIGH_ROWS) - 1;

// One question about each cell, as bits. Every bit that is no cell, and
// every slot that is no column, is 0.
struct BitPlane {
    alignas(64) std::uint64_t low[COLUMN_SLOTS];
    alignas(64) std::uint64_t high[COLUMN_SLOTS];
};

// A field of EMPTY, RED and GREEN cells: a cell is in red or in green or in
// neither, never in both.
struct BitField {
    BitPlane red, green;
};

// Whether cell (x, y) is set in p.
inline bool cell_bit(const BitPlane& p, int x, int y)
{
    const int slot = FIRST_COLUMN_SLOT + x;
    return (y < 64 ? p.low[slot] >> y : p.high[slot] >> (y - 64)) & 1;
}

// Whether every byte of grid is EMPTY, RED or GREEN: whether the field can
// be kept in bits.
bool holds_only_cells(const std::uint8_t* grid);

// The planes of a grid that holds only cells (holds_only_cells), and back:
// every byte of grid written.
void bits_of_field(const std::uint8_t* grid, BitField& out);
void field_of_bits(const BitField& in, std::uint8_t* grid);

// The planes with their cells in index order (life/planes.h), bits past
// the cells 0.
void index_planes_of(const BitField& in, Plane red, Plane green);
void index_plane_of(const BitPlane& in, Plane out);  // one of them

// One generation in bits: to receives the generation after from under
// rules, exactly as step_field would leave field (to and from are distinct
// records), and changed, when not null, the cells that differ between the
// two. It uses no global but the instruction set chosen (life/planes.h):
// separate records may be stepped at the same time on separate threads.
void step_bits(const StepRules& rules, const BitField& from, BitField& to, BitPlane* changed);

// The columns of a record that differ from what it held two generations
// before: bit x % 64 of differs[x / 64] for column x.
struct ColumnMarks {
    std::uint64_t differs[2];
};

// How many steps of a run (BitRun) in a row led to the generation it steps
// from, as far as they help the next: NONE (the record written into holds
// nothing known), ONE (it holds the generation before), TWO (and that was
// stepped under the same rules from the generation before it).
enum class StepsBefore : std::uint8_t { NONE, ONE, TWO };

// A run in bits: two records stepped in turn, each generation into the
// record of the generation before the one it is stepped from. Column x of
// a generation depends only on columns x - 1 .. x + 1 of the one before;
// where those are what they were two generations back, under the same
// rules, column x comes out as it was two generations back, which is what
// the record written into holds already: the rules are not applied there.
// A settled field of still lifes and blinkers costs a step almost nothing.
// The generation is planes[current]; the rest is the run's own.
struct BitRun {
    BitField planes[2];
    int current = 0;
    ColumnMarks marks[2] = {};  // of each record, as step_bit_run left them
    StepsBefore before = StepsBefore::NONE;
    StepRules last_rules;  // of the last step
    std::uint32_t busy_steps = 0;  // steps in a row with most columns in or beside a changed one
    const BitPlane* changed_by[2] = {};  // the changed planes of the last step and of the one before
};

// planes[current] is a new field (written by the caller, or after any
// change of either record not made by step_bit_run): the run starts again.
void bit_run_restart(BitRun& run);

// One generation from planes[current] under rules into the other record,
// which becomes current; changed as step_bits gives it. The results are
// exactly those of step_bits; without changed, every column's rules are
// applied. Between restarts the caller only reads the
// planes it gives as changed: where the whole field is what it was two
// generations back, a plane given to one of the last two steps already
// holds this one's changed cells and is left as it is.
// True when the whole field repeats so: this generation's changed cells
// are then the last one's.
bool step_bit_run(BitRun& run, const StepRules& rules, BitPlane* changed);

// into |= cells; whether cells has any cell set.
bool add_cells(BitPlane& into, const BitPlane& cells);

// The cells whose colour differs between a and b.
void cells_differing(const BitField& a, const BitField& b, BitPlane& out);

// The number of set cells, and whether there is none (looking no further
// than the first column that holds one).
int population_of(const BitPlane& p);
bool plane_is_empty(const BitPlane& p);
