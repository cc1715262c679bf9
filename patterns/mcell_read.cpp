// MCell (".mcl"): the line "#MCell 4.20", then '#' lines: "#GAME" the family
// of rules, "#RULE" the rule (a rule table's over several lines), "#GOLLY"
// the rule's name in Golly, "#BOARD WxH" and "#WRAP 1" the grid (a torus;
// "#WRAP 0" a bounded plane), "#L" the cells, "#D" and the rest passed over.
// The "#L" lines run on as one text of runs: a count, then '.' dead, 'A' ..
// 'X' states 1 .. 24 ('a' .. 'j' before a letter adds 24 for each: "bA" is
// 49), or '$' for the next row; a new "#L" line goes on where the last one
// ended. The pattern is centred, as an RLE file without a place is.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "patterns/pattern.h"
#include "patterns/readers.h"
#include "patterns/text_cursor.h"
#include "words/words.h"

namespace {
constexpr long long MAX_RUN = 1'000'000;

// The rest of the line after the key, blanks at both ends left out, appended to text.
void append_rest(TextCursor& c, std::size_t key, char* text, std::size_t size)
{
    for (std::size_t i = 0; i < key; ++i)
        cursor_next(c);
    cursor_append_line(c, text, size);
}

struct Runs {
    long long x = 0, y = 0, count = 0;
    int count_line = 0, count_column = 0;
    int state_prefix = 0;  // 24 for each 'a' .. 'j' read before the letter
    long long min_x = 0, max_x = -1, min_y = 0, max_y = -1;
    int max_state = 0;
};

// Where the cells go: into the bounds alone, or (paint) into out's cells
// with the bounds' top-left corner at (0, 0).
struct Cells {
    Runs& bounds;
    Pattern* paint = nullptr;
    bool any = false;
};

void put_cell(Cells& to, long long x, long long y, int state)
{
    Runs& b = to.bounds;
    if (to.paint) {
        to.paint->cells[(x - b.min_x) * FIELD_SIDE + (y - b.min_y)] = static_cast<std::uint8_t>(state);
        return;
    }
    b.min_x = !to.any || x < b.min_x ? x : b.min_x;
    b.max_x = !to.any || x > b.max_x ? x : b.max_x;
    b.min_y = !to.any || y < b.min_y ? y : b.min_y;
    b.max_y = !to.any || y > b.max_y ? y : b.max_y;
    b.max_state = state > b.max_state ? state : b.max_state;
    to.any = true;
}

// One "#L" line's runs, the cursor after "#L", read into r.
bool read_runs(TextCursor& c, Runs& r, PatternError& error, Cells& cells)
{
    const PatternWords& w = words().patterns;
    while (!cursor_done(c) && cursor_peek(c) != '\n') {
        const char ch = cursor_peek(c);
        if (is_blank(ch)) {
            cursor_next(c);
            continue;
        }
        if (is_digit(ch)) {
            if (r.count == 0)
                r.count_line = c.line, r.count_column = c.column;
            r.count = r.count * 10 + (cursor_next(c) - '0');
            if (r.count > MAX_RUN)
                return pattern_fail(error, r.count_line, r.count_column, "%s", w.count_too_large);
            continue;
        }
        const long long run = r.count == 0 ? 1 : r.count;
        if (ch >= 'a' && ch <= 'j' && r.state_prefix == 0) {
            r.state_prefix = 24 * (ch - 'a' + 1);
            cursor_next(c);
            continue;
        }
        if (ch == '$' || ch == '.') {
            if (r.state_prefix != 0) {
                char seen[32];
                return pattern_fail(error, c.line, c.column, w.expected_mcell_letter, describe_char(c, seen, sizeof seen));
            }
            if (ch == '$')
                r.y += run, r.x = 0;
            else
                r.x += run;
        } else if (ch >= 'A' && ch <= 'X') {
            const int state = r.state_prefix + (ch - 'A' + 1);
            if (state > 255)
                return pattern_fail(error, c.line, c.column, w.mcell_state_too_large, state);
            for (long long i = 0; i < run; ++i)
                put_cell(cells, r.x + i, r.y, state);
            r.x += run;
            r.state_prefix = 0;
        } else {
            char seen[32];
            return pattern_fail(error, c.line, c.column, w.expected_mcell_cell, describe_char(c, seen, sizeof seen));
        }
        cursor_next(c);
        r.count = 0;
    }
    return true;
}

// "WxH" of "#BOARD", each side 1 .. 999,999.
bool board_sides(const char* board, int& width, int& height)
{
    int* side = &width;
    for (const char* p = board;; ++p) {
        if (*p >= '0' && *p <= '9' && *side < 100'000)
            *side = *side * 10 + (*p - '0');
        else if (*p == 'x' && side == &width)
            side = &height;
        else
            return *p == '\0' && side == &height && width > 0 && height > 0;
    }
}

// The whole file once: its '#' lines into out's rule, its cells to cells.
bool read_file(TextCursor c, Pattern& out, PatternError& error, Cells& cells)
{
    char game[40] = "", rule[80] = "", golly[80] = "", board[40] = "", wrap[8] = "";
    Runs runs;  // the place in the runs, carried from one "#L" line to the next
    while (!cursor_done(c)) {
        if (cursor_starts_with(c, "#L")) {
            cursor_next(c);
            cursor_next(c);
            if (!read_runs(c, runs, error, cells))
                return false;
        } else if (cursor_starts_with(c, "#GAME")) {
            append_rest(c, 5, game, sizeof game);
        } else if (cursor_starts_with(c, "#RULE")) {
            append_rest(c, 5, rule, sizeof rule);
        } else if (cursor_starts_with(c, "#GOLLY")) {
            append_rest(c, 6, golly, sizeof golly);
        } else if (cursor_starts_with(c, "#BOARD")) {
            append_rest(c, 6, board, sizeof board);
        } else if (cursor_starts_with(c, "#WRAP")) {
            append_rest(c, 5, wrap, sizeof wrap);
        }
        cursor_skip_line(c);
    }
    // The rule as Golly names it: "#GOLLY" when the file gives it (a rule
    // table's name), else "#RULE" (MCell's "S/B" and "S/B/C" are Golly's too).
    const char* name = golly[0] ? golly : rule;
    if (name[0] == '\0' && (strcasecmp(game, "Life") == 0 || game[0] == '\0'))
        name = "B3/S23";
    int width = 0, height = 0;
    if (board_sides(board, width, height))
        std::snprintf(out.rule, sizeof out.rule, "%.50s:%c%d,%d", name, wrap[0] == '1' ? 'T' : 'P', width, height);
    else
        std::snprintf(out.rule, sizeof out.rule, "%s", name);
    return true;
}
}  // namespace

bool read_mcell(TextCursor c, Pattern& out, PatternError& error)
{
    Runs bounds;
    Cells measure{bounds};
    if (!read_file(c, out, error, measure))
        return false;
    const long long width = measure.any ? bounds.max_x - bounds.min_x + 1 : 0;
    const long long height = measure.any ? bounds.max_y - bounds.min_y + 1 : 0;
    if (width > PATTERN_MAX_SIDE || height > PATTERN_MAX_SIDE)
        return pattern_too_large(error, 0, 0, width, height);
    Cells paint{bounds, &out};
    read_file(c, out, error, paint);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.two_state = bounds.max_state <= 1;
    return true;
}
