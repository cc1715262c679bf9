// Life 1.05: the line "#Life 1.05", '#D' description and '#N' or '#R' rule
// lines, then blocks: "#P x y" gives the top-left cell of the rows below it
// ('.' dead, '*' live), relative to an origin of the file's own; a bare "#P"
// is (0, 0). The pattern is the bounding box of the live cells.
#include "patterns/cell_list.h"
#include "patterns/readers.h"

#include <cstdio>
#include "words/words.h"

namespace {
template <typename Cell>
bool each_cell(TextCursor c, PatternError& error, Cell cell)
{
    cursor_skip_line(c);  // "#Life 1.05"
    long long left = 0, y = 0;
    while (!cursor_done(c)) {
        if (cursor_peek(c) == '#') {
            cursor_next(c);
            if (cursor_peek(c) == 'P') {
                cursor_next(c);
                long long top = 0;
                left = 0;
                if (!cursor_line_blank(c) && (!read_coordinate(c, words().patterns.block_x, left, error) ||
                                              !read_coordinate(c, words().patterns.block_y, top, error)))
                    return false;
                y = top;
            }
            cursor_skip_line(c);
            continue;
        }
        for (long long x = left; !cursor_done(c) && cursor_peek(c) != '\n'; ++x) {
            char ch = cursor_peek(c);
            if (ch == '*' || ch == 'O')
                cell(x, y);
            else if (ch != '.' && !is_blank(ch)) {
                char seen[32];
                return pattern_fail(error, c.line, c.column, words().patterns.expected_105_cell,
                                    describe_char(c, seen, sizeof seen));
            }
            cursor_next(c);
        }
        cursor_skip_line(c);
        ++y;
    }
    return true;
}
}  // namespace

namespace {
// The rule of "#R RULE" ("#R 23/3"), or B3/S23 for "#N" (the normal rules).
void read_rule(TextCursor c, Pattern& out)
{
    while (!cursor_done(c)) {
        if (cursor_peek(c) == '#') {
            cursor_next(c);
            const char kind = cursor_done(c) ? '\0' : cursor_next(c);
            if (kind == 'N') {
                std::snprintf(out.rule, sizeof out.rule, "B3/S23");
                return;
            }
            if (kind == 'R') {
                cursor_copy_line(c, out.rule, sizeof out.rule);
                return;
            }
        }
        cursor_skip_line(c);
    }
}
}  // namespace

bool read_life_105(TextCursor c, Pattern& out, PatternError& error)
{
    read_rule(c, out);
    while (!cursor_done(c) && cursor_peek(c) != '#')
        cursor_next(c);
    return read_cell_list(c, out, error, [](TextCursor t, PatternError& e, auto cell) { return each_cell(t, e, cell); });
}
