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
