// The readers of the text formats, which pattern_parse chooses among by the
// text's first lines.
#pragma once
#include "patterns/pattern.h"
#include "patterns/text_cursor.h"

// Each starts at the beginning of the text.
bool read_rle(TextCursor c, Pattern& out, PatternError& error);
bool read_plaintext(TextCursor c, Pattern& out, PatternError& error);
bool read_life_106(TextCursor c, Pattern& out, PatternError& error);
bool read_life_105(TextCursor c, Pattern& out, PatternError& error);
bool read_macrocell(TextCursor c, Pattern& out, PatternError& error);
bool read_mcell(TextCursor c, Pattern& out, PatternError& error);

// Whether a rule's grid (":T100,100" after it) is the field's 100 x 100
// torus: then the coordinates of Golly's bounded grid are the field's cells.
bool rule_grid_is_field(const char* rule);
