// What the two Life 1.0x readers share: signed coordinates, and a pattern
// made of the bounding box of cells listed one by one.
#pragma once
#include "patterns/pattern.h"
#include "patterns/text_cursor.h"

// A whole number, perhaps signed, after blanks; what names it in the message
// ("the x coordinate"). Coordinates past a billion are refused.
bool read_coordinate(TextCursor& c, const char* what, long long& value, PatternError& error);

// each_cell(cursor, error, cell) calls cell(x, y) for every live cell of the
// text and returns false on the first bad line. The pattern is the bounding
// box of those cells; false when they do not fit the field.
template <typename EachCell>
bool read_cell_list(TextCursor c, Pattern& out, PatternError& error, EachCell each_cell)
{
    long long min_x = 0, max_x = -1, min_y = 0, max_y = -1;
    bool any = false;
    if (!each_cell(c, error, [&](long long x, long long y) {
            min_x = !any || x < min_x ? x : min_x;
            max_x = !any || x > max_x ? x : max_x;
            min_y = !any || y < min_y ? y : min_y;
            max_y = !any || y > max_y ? y : max_y;
            any = true;
        }))
        return false;
    long long width = any ? max_x - min_x + 1 : 0, height = any ? max_y - min_y + 1 : 0;
    if (width > PATTERN_MAX_SIDE || height > PATTERN_MAX_SIDE)
        return pattern_too_large(error, 0, 0, width, height);
    each_cell(c, error, [&](long long x, long long y) { out.cells[(x - min_x) * FIELD_SIDE + (y - min_y)] = 1; });
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.two_state = true;
    return true;
}
