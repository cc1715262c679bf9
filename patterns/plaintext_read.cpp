// Plaintext (".cells"): '!' comment lines, then one line per row, '.' a dead
// cell and 'O' (or '*') a live one. Rows may be shorter than the widest; a
// blank line is an empty row; blank lines at the end are no rows.
#include "patterns/pattern.h"
#include "patterns/readers.h"
#include "patterns/text_cursor.h"
#include "words/words.h"

bool read_plaintext(TextCursor c, Pattern& out, PatternError& error)
{
    long long width = 0, rows = 0, height = 0;
    int widest_line = 0, last_row_line = 0;
    while (!cursor_done(c)) {
        if (cursor_peek(c) == '!') {
            const char* begin = c.at + 1;
            cursor_skip_line(c);
            const char* end = c.at;
            pattern_add_comment(out, begin, end);
            continue;
        }
        const int line = c.line;
        long long x = 0, length = 0;
        while (!cursor_done(c) && cursor_peek(c) != '\n') {
            char ch = cursor_peek(c);
            if (ch == 'O' || ch == '*') {
                if (x < PATTERN_MAX_SIDE && rows < PATTERN_MAX_SIDE)
                    out.cells[x * FIELD_SIDE + rows] = 1;
                length = ++x;
            } else if (ch == '.') {
                length = ++x;
            } else if (!is_blank(ch)) {
                char seen[32];
                return pattern_fail(error, c.line, c.column,
                                    words().patterns.expected_plaintext_cell,
                                    describe_char(c, seen, sizeof seen));
            }
            cursor_next(c);
        }
        if (!cursor_done(c))
            cursor_next(c);
        ++rows;
        if (length > width) {
            width = length;
            widest_line = line;
        }
        if (length > 0) {
            height = rows;
            last_row_line = line;
        }
    }
    if (width > PATTERN_MAX_SIDE || height > PATTERN_MAX_SIDE)
        return pattern_too_large(error, width > PATTERN_MAX_SIDE ? widest_line : last_row_line, 1, width,
                                 height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.two_state = true;
    return true;
}
