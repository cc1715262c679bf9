// RLE: '#' comment lines, the header "x = W, y = H[, rule = ...]", then runs
// of cells ("3o", "2b", "$" row ends, "!" the end). Two-state files use 'b'
// and 'o'; multi-state files use '.' for state 0, 'A' .. 'X' for 1 .. 24 and
// a prefix 'p' .. 'y' before them for 25 .. 255 ("pA" is 25, "yO" 255).
#include <cstdint>
#include <cstring>

#include "patterns/pattern.h"
#include "patterns/readers.h"
#include "patterns/text_cursor.h"
#include "words/words.h"

namespace {
// Counts past this are refused: no run on a 100 x 100 field is longer.
constexpr long long MAX_RUN = 1'000'000;

bool read_number(TextCursor& c, const char* key, long long& value, PatternError& error)
{
    cursor_skip_blanks(c);
    if (!is_digit(cursor_peek(c))) {
        char seen[32];
        return pattern_fail(error, c.line, c.column, words().patterns.expected_header_number, key,
                            describe_char(c, seen, sizeof seen));
    }
    value = 0;
    while (is_digit(cursor_peek(c))) {
        value = value * 10 + (cursor_next(c) - '0');
        if (value > MAX_RUN)
            return pattern_fail(error, c.line, c.column, words().patterns.header_number_too_large, key);
    }
    return true;
}

// A signed whole number of a comment line; false when there is none.
bool read_signed(TextCursor& c, long long& value)
{
    bool negative = cursor_peek(c) == '-';
    if (negative || cursor_peek(c) == '+')
        cursor_next(c);
    if (!is_digit(cursor_peek(c)))
        return false;
    value = 0;
    while (is_digit(cursor_peek(c))) {
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (cursor_peek(c) - '0');
        cursor_next(c);
    }
    value = negative ? -value : value;
    return true;
}

// A comment line that says something of the pattern: "#CXRLE Pos=X,Y ..."
// (its place in other programs' bounded grid) or "#r RULE" (the rule, as
// older files give it). The cursor is at the '#'; it is left there.
void read_comment(TextCursor c, Pattern& out)
{
    cursor_next(c);
    const char kind = cursor_peek(c);
    const bool extended = cursor_starts_with(c, "CXRLE");
    if ((kind == 'N' || kind == 'C' || kind == 'c' || kind == 'O') && !extended) {
        // The pattern's name, a comment, its author: kept to be shown.
        const char* begin = c.at + 1;
        const char* end = begin;
        while (end != c.end && *end != '\n')
            ++end;
        pattern_add_comment(out, begin, end);
        return;
    }
    if (kind == 'r') {
        cursor_next(c);
        if (out.rule[0] == '\0')
            cursor_copy_line(c, out.rule, sizeof out.rule);
        return;
    }
    const char* word = "CXRLE";
    for (const char* w = word; *w; ++w, cursor_next(c))
        if (cursor_peek(c) != *w)
            return;
    while (!cursor_done(c) && cursor_peek(c) != '\n') {
        cursor_skip_blanks(c);
        const char* pos = "Pos=";
        const char* w = pos;
        while (*w && cursor_peek(c) == *w)
            ++w, cursor_next(c);
        long long x, y;
        if (*w == '\0' && read_signed(c, x) && cursor_peek(c) == ',' && (cursor_next(c), read_signed(c, y))) {
            out.has_position = true;
            out.position_x = x;
            out.position_y = y;
            return;
        }
        while (!cursor_done(c) && cursor_peek(c) != '\n' && !is_blank(cursor_peek(c)))
            cursor_next(c);
    }
}

// The header line: comma-separated "key = value" items. x and y are needed;
// the rule's value runs to the end of the line (it may hold commas, as in
// "B3/S23:T100,100"); other keys are passed over.
bool read_header(TextCursor& c, long long& width, long long& height, char (&rule)[80], PatternError& error)
{
    const int line = c.line;
    bool have_x = false, have_y = false;
    while (!cursor_done(c) && cursor_peek(c) != '\n') {
        cursor_skip_blanks(c);
        const char* key = c.at;
        while (!cursor_done(c) && cursor_peek(c) != '=' && cursor_peek(c) != ',' &&
               cursor_peek(c) != '\n' && !is_blank(cursor_peek(c)))
            cursor_next(c);
        std::size_t key_length = static_cast<std::size_t>(c.at - key);
        cursor_skip_blanks(c);
        if (cursor_peek(c) != '=') {
            char seen[32];
            return pattern_fail(error, c.line, c.column, words().patterns.expected_equals,
                                describe_char(c, seen, sizeof seen));
        }
        cursor_next(c);
        if (key_length == 1 && key[0] == 'x') {
            if (!read_number(c, "x", width, error))
                return false;
            have_x = true;
        } else if (key_length == 1 && key[0] == 'y') {
            if (!read_number(c, "y", height, error))
                return false;
            have_y = true;
        } else if (key_length == 4 && key[0] == 'r' && key[1] == 'u' && key[2] == 'l' && key[3] == 'e') {
            cursor_copy_line(c, rule, sizeof rule);
            break;
        } else {
            while (!cursor_done(c) && cursor_peek(c) != ',' && cursor_peek(c) != '\n')
                cursor_next(c);
        }
        cursor_skip_blanks(c);
        if (cursor_peek(c) == ',')
            cursor_next(c);
        else if (!cursor_done(c) && cursor_peek(c) != '\n') {
            char seen[32];
            return pattern_fail(error, c.line, c.column, words().patterns.expected_comma,
                                describe_char(c, seen, sizeof seen));
        }
    }
    if (!have_x || !have_y)
        return pattern_fail(error, line, 1, words().patterns.header_lacks, have_x ? "y" : "x");
    return true;
}

// The state of a cell symbol at the cursor, moved past it; -1 when the
// cursor is not at one (error set when it is a malformed one).
int read_state(TextCursor& c, bool& multi_state, PatternError& error)
{
    char ch = cursor_peek(c);
    if (ch == 'b' || ch == '.') {
        cursor_next(c);
        return 0;
    }
    if (ch == 'o') {
        cursor_next(c);
        return 1;
    }
    if (ch >= 'A' && ch <= 'X') {
        cursor_next(c);
        multi_state = true;
        return ch - 'A' + 1;
    }
    if (ch >= 'p' && ch <= 'y') {
        const int line = c.line, column = c.column;
        cursor_next(c);
        char letter = cursor_peek(c);
        if (letter < 'A' || letter > 'X') {
            char seen[32];
            pattern_fail(error, c.line, c.column, words().patterns.expected_state_letter,
                         ch, describe_char(c, seen, sizeof seen));
            return -1;
        }
        cursor_next(c);
        int state = 24 * (ch - 'p' + 1) + (letter - 'A' + 1);
        if (state > 255) {
            pattern_fail(error, line, column, words().patterns.unknown_state,
                         ch, letter, state);
            return -1;
        }
        multi_state = true;
        return state;
    }
    return -1;
}
}  // namespace

bool read_rle(TextCursor c, Pattern& out, PatternError& error)
{
    // Comment lines and blank lines before the header.
    for (;;) {
        cursor_skip_blanks(c);
        if (cursor_peek(c) == '#') {
            read_comment(c, out);
            cursor_skip_line(c);
        } else if (cursor_peek(c) == '\n')
            cursor_skip_line(c);
        else
            break;
    }
    long long width = PATTERN_MAX_SIDE, height = PATTERN_MAX_SIDE;
    const bool has_header = cursor_peek(c) == 'x';
    const int header_line = c.line;
    if (has_header) {
        char header_rule[80] = "";
        if (!read_header(c, width, height, header_rule, error))
            return false;
        if (header_rule[0] != '\0')  // the header's rule over a comment's
            std::memcpy(out.rule, header_rule, sizeof out.rule);
        if (width > PATTERN_MAX_SIDE || height > PATTERN_MAX_SIDE)
            return pattern_too_large(error, header_line, 1, width, height);
    }

    bool multi_state = false;
    long long x = 0, y = 0, used_width = 0, used_height = 0;
    long long count = 0;
    int count_line = 0, count_column = 0;  // where the pending count began
    int too_large_line = 0, too_large_column = 0;  // the first cell past 100 x 100
    // Read as Golly reads: a file without its closing '!' ends where the
    // text ends (a count left over at the end counts for nothing), and cells
    // past the header's size make the pattern larger; both are said.
    for (;;) {
        if (cursor_done(c)) {
            out.lacks_end_mark = true;
            break;
        }
        char ch = cursor_peek(c);
        if (is_blank(ch) || ch == '\n') {
            cursor_next(c);
            continue;
        }
        if (is_digit(ch)) {
            if (count == 0) {
                if (ch == '0')
                    return pattern_fail(error, c.line, c.column, "%s", words().patterns.zero_count);
                count_line = c.line, count_column = c.column;
            }
            count = count * 10 + (cursor_next(c) - '0');
            if (count > MAX_RUN)
                return pattern_fail(error, count_line, count_column, "%s", words().patterns.count_too_large);
            continue;
        }
        const int line = c.line, column = c.column;
        const long long run = count == 0 ? 1 : count;
        if (ch == '!') {
            if (count != 0)
                return pattern_fail(error, count_line, count_column,
                                    words().patterns.count_before_end, count);
            break;
        }
        if (ch == '$') {
            cursor_next(c);
            y += run;
            x = 0;
            count = 0;
            count_line = 0;
            continue;
        }
        int state = read_state(c, multi_state, error);
        if (state < 0) {
            if (error.message[0] != '\0')
                return false;
            char seen[32];
            return pattern_fail(error, line, column,
                                words().patterns.expected_rle_cell,
                                describe_char(c, seen, sizeof seen));
        }
        if (state != 0 && (x + run > PATTERN_MAX_SIDE || y >= PATTERN_MAX_SIDE) && too_large_line == 0) {
            // Pointed at the run's count when it has one; the size is known
            // only at the end: read on to name it.
            too_large_line = count_line ? count_line : line;
            too_large_column = count_line ? count_column : column;
        }
        if (state != 0) {
            if (too_large_line == 0)
                for (long long i = x; i < x + run; ++i)
                    out.cells[i * FIELD_SIDE + y] = static_cast<std::uint8_t>(state);
            used_width = x + run > used_width ? x + run : used_width;
            used_height = y + 1 > used_height ? y + 1 : used_height;
        }
        count = 0;
        count_line = 0;
        x += run;
    }
    if (has_header && (used_width > width || used_height > height)) {
        out.past_header = true;
        out.header_width = static_cast<int>(width);
        out.header_height = static_cast<int>(height);
    }
    const long long pattern_width = has_header && width > used_width ? width : used_width;
    const long long pattern_height = has_header && height > used_height ? height : used_height;
    if (too_large_line != 0)
        return pattern_too_large(error, too_large_line, too_large_column, pattern_width, pattern_height);
    out.width = static_cast<int>(pattern_width);
    out.height = static_cast<int>(pattern_height);
    out.two_state = !multi_state;
    return true;
}
