// Life 1.06: the line "#Life 1.06", then one "x y" pair of whole numbers per
// live cell, relative to an origin of the file's own (so they may be
// negative). Further '#' lines are comments. The pattern is the bounding box
// of the cells.
#include "patterns/cell_list.h"
#include "patterns/readers.h"
#include "words/words.h"

namespace {
template <typename Cell>
bool each_cell(TextCursor c, PatternError& error, Cell cell)
{
    cursor_skip_line(c);  // "#Life 1.06"
    while (!cursor_done(c)) {
        if (cursor_line_blank(c) || cursor_peek(c) == '#') {
            cursor_skip_line(c);
            continue;
        }
        long long x, y;
        if (!read_coordinate(c, words().patterns.x_coordinate, x, error) ||
            !read_coordinate(c, words().patterns.y_coordinate, y, error))
            return false;
        if (!cursor_line_blank(c)) {
            while (is_blank(cursor_peek(c)))
                cursor_next(c);
            char seen[32];
            return pattern_fail(error, c.line, c.column, words().patterns.expected_line_end,
                                describe_char(c, seen, sizeof seen));
        }
        cell(x, y);
        cursor_skip_line(c);
    }
    return true;
}
}  // namespace

bool read_coordinate(TextCursor& c, const char* what, long long& value, PatternError& error)
{
    return cursor_read_number(c, what, 1'000'000'000, true, value, error);
}

bool read_life_106(TextCursor c, Pattern& out, PatternError& error)
{
    // A leading byte order mark and blank lines are passed over to the header.
    while (!cursor_done(c) && cursor_peek(c) != '#')
        cursor_next(c);
    return read_cell_list(c, out, error, [](TextCursor t, PatternError& e, auto cell) { return each_cell(t, e, cell); });
}
