// The field written as text other Life programs read: the smallest box that
// holds the live cells without crossing the edge of their bounded grid of
// 100 x 100, with its place, or the whole 100 x 100 torus; either way reading
// it back puts every cell where it was.
#pragma once
#include <string>

#include "life/field.h"

// The rule that other programs run a field of EMPTY and RED alone with:
// Life on the same torus, which all four of the program's rule settings agree with.
extern const char* const TWO_STATE_RULE;

// True when f holds only EMPTY and RED cells.
bool field_is_two_state(const Field f);

// RLE with the header "x = 100, y = 100, rule = ...": two-state ('b', 'o')
// with TWO_STATE_RULE when field_is_two_state, else multi-state ('.', 'A',
// 'B', ... 'pA' ... 'yO': every byte exactly) with multi_state_rule. Rows top
// to bottom, dead cells at the end of a row and empty rows at the end left
// out, lines of at most 70 characters.
std::string field_to_rle(const Field f, const char* multi_state_rule);

// Plaintext: 100 rows of 100 characters, '.' dead and 'O' live. Only for a
// field of EMPTY and RED (field_is_two_state).
std::string field_to_plaintext(const Field f);

// The smallest box that holds every live cell of f and lies inside the
// field's 100 x 100 without wrapping past its last column or row (other
// programs' bounded grid ends there): its top-left cell (0..99 each) and its
// size. A pattern across the seam gets a box from its first column (row) to
// its last. 0 x 0 at (0, 0) for an empty field.
struct FieldBox {
    int left = 0, top = 0, width = 0, height = 0;
};
FieldBox field_live_box(const Field f);

// RLE of the live box: "#CXRLE Pos=X,Y" with the box's top-left corner in
// other programs' bounded grid of 100 x 100 (field cell (x, y) is their
// (x - 50, y - 50)), then "x = W, y = H, rule = ..." and the box's rows, as
// field_to_rle writes them.
std::string field_box_to_rle(const Field f, const char* multi_state_rule);

// Plaintext of the live box: "!Name: NAME", then its rows, '.' dead and 'O'
// live. Only for a field of EMPTY and RED.
std::string field_box_to_plaintext(const Field f, const char* name);
