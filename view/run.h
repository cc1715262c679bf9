// The view's grid and its differential redraw. Both procedures check the zoom
// with CHECK(0), so a bad zoom's report names this file and the expression 0:
// the file's name and the check's form are part of the program's output.
#pragma once

#include "life/bit_field.h"
#include "life/planes.h"

// The empty view at the current zoom: white square, black grid, frame included.
// Leaves the fill solid white and the drawing colour black.
void draw_grid();

// Repaints exactly the visible squares whose cell differs between field and
// shown. Never writes shown.
void draw_field();

// draw_field for a caller that knows where field and shown differ: differing
// holds exactly those cells (run mode has them from the generation step).
void draw_differing_cells(const Plane differing);

// The same for a run that keeps the field in bits: changed holds exactly the
// cells in which cells differs from shown, and the squares are painted in
// the colours of cells (field's bytes are not read).
void draw_changed_cells(const BitPlane& changed, const BitField& cells);
