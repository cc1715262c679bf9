// The generation kernel over column planes (life/bit_field.h), compiled once
// for each instruction set (life/lane_kernel.h); life/bit_field.cpp chooses.
#pragma once

#include "life/bit_field.h"

// One generation's work. from's red and green planes are the cells counted
// as RED and GREEN. With live, live holds every live cell, those of bytes
// other than EMPTY, RED and GREEN as well; without it, red and green are
// the live cells. With keep (one-race full scan only), births alone go into
// to.red and keep receives the live cells that keep their byte (two live
// neighbours), so that a byte grid can keep bytes other than RED and GREEN;
// without it, the kept cells go into to.red and to.green as themselves.
// changed, when not null, receives the cells whose red or green bit differs.
//
// In bits (without live) with changed, a run that steps two records in turn
// may say what they held: to_marks, when not null, then receives the columns
// the step changes in to (all columns when before is NONE or changed is
// null), and with TWO the
// columns whose neighbourhood from_marks shows unchanged keep what to held,
// which is already their new content (life/bit_field.h, step_bit_run).
struct ColumnStep {
    const BitField* from;
    const BitPlane* live;
    BitField* to;
    BitPlane* keep;
    BitPlane* changed;
    bool two_races, turbo;
    unsigned foe_limit;  // two races: a survivor tolerates this many foes
    const ColumnMarks* from_marks = nullptr;
    ColumnMarks* to_marks = nullptr;
    StepsBefore before = StepsBefore::NONE;
};

// A plane in index order (life/planes.h) as columns, and back.
void columns_of(const Plane p, BitPlane& out);
void index_order_of(const BitPlane& in, Plane out);

using ColumnStepCode = void (*)(const ColumnStep&);

// The kernel of the instruction set in use (life/planes.h, life/vector_sets.h).
void step_columns(const ColumnStep& step);
