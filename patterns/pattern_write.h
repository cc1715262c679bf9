// The field written as text other Life programs read: the whole 100 x 100
// torus, so that reading it back puts every cell where it was.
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
