// The view's grid and its differential redraw.
#pragma once

// The empty view at the current zoom: white square, black grid, frame included.
// Leaves the fill solid white and the drawing colour black.
void draw_grid();

// Repaints exactly the visible squares whose cell differs between field and
// shown. Never writes shown.
void draw_field();
