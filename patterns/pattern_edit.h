// Editing with patterns: a rectangle of the field taken out as a pattern,
// a pattern turned or mirrored, and a pattern laid over the field.
#pragma once
#include <string>

#include "patterns/pattern.h"

// The cells of the width x height rectangle whose top-left cell is
// (left, top), wrapping round the torus as the view does: a two-state
// pattern when they are EMPTY and RED alone, else their bytes as they are.
// The pattern has no rule and no place.
Pattern pattern_of_region(const Field f, int left, int top, int width, int height);

// The pattern turned a quarter clockwise or anticlockwise, or mirrored
// left-right (its columns reversed) or top-bottom (its rows reversed).
void pattern_rotate_clockwise(Pattern& p);
void pattern_rotate_anticlockwise(Pattern& p);
void pattern_flip_left_right(Pattern& p);
void pattern_flip_top_bottom(Pattern& p);

// Lays the pattern over f with its cell (i, j) on ((left + i) mod 100,
// (top + j) mod 100): a live cell of the pattern replaces what was there, a
// dead one leaves it. A two-state pattern's live cells become race.
void pattern_paste(const Pattern& p, int left, int top, std::uint8_t race, Field f);

// The pattern as `life-slot export` writes a field holding it alone at
// (left, top) under the switches (field_export_rle).
std::string pattern_to_rle(const Pattern& p, int left, int top, bool two_races, bool turbo);
