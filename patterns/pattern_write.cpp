// Writing the field as RLE and as plaintext.
#include "patterns/pattern_write.h"

#include <cstdint>
#include <charconv>
#include <string>

const char* const TWO_STATE_RULE = "B3/S23:T100,100";

namespace {
constexpr std::size_t RLE_LINE = 70;

// Appends tokens, starting a new line before one that would pass the limit.
struct LineWriter {
    std::string& out;
    std::size_t line_length = 0;

    void token(long count, const char* symbol)
    {
        char text[24];
        char* end = text;
        if (count > 1)
            end = std::to_chars(text, text + 20, count).ptr;
        while (*symbol)
            *end++ = *symbol++;
        std::size_t n = static_cast<std::size_t>(end - text);
        if (line_length + n > RLE_LINE) {
            out += '\n';
            line_length = 0;
        }
        out.append(text, n);
        line_length += n;
    }
};

// The symbol of a state: 'b'/'o' two-state; '.', 'A' .. 'X', 'pA' .. 'yO' multi-state.
void state_symbol(std::uint8_t state, bool two_state, char symbol[3])
{
    symbol[1] = symbol[2] = '\0';
    if (two_state) {
        symbol[0] = state == EMPTY ? 'b' : 'o';
    } else if (state == 0) {
        symbol[0] = '.';
    } else if (state <= 24) {
        symbol[0] = static_cast<char>('A' + state - 1);
    } else {
        symbol[0] = static_cast<char>('p' + (state - 1) / 24 - 1);
        symbol[1] = static_cast<char>('A' + (state - 1) % 24);
    }
}
}  // namespace

bool field_is_two_state(const Field f)
{
    for (int k = 0; k < FIELD_CELLS; ++k)
        if (f[k] != EMPTY && f[k] != RED)
            return false;
    return true;
}

namespace {
// The cell at (i, j) of the box.
std::uint8_t box_cell(const Field f, const FieldBox& b, int i, int j)
{
    return f[((b.left + i) % FIELD_SIDE) * FIELD_SIDE + (b.top + j) % FIELD_SIDE];
}

// The box's rows as RLE after a header line of its size and the rule.
std::string box_to_rle(const Field f, const FieldBox& b, const char* multi_state_rule, std::string out)
{
    const bool two_state = field_is_two_state(f);
    out += "x = " + std::to_string(b.width) + ", y = " + std::to_string(b.height) + ", rule = ";
    out += two_state ? TWO_STATE_RULE : multi_state_rule;
    out += '\n';
    LineWriter w{out};
    long row_ends = 0;  // '$' owed before the next row that has cells
    for (int y = 0; y < b.height; ++y) {
        int last = b.width - 1;
        while (last >= 0 && box_cell(f, b, last, y) == EMPTY)
            --last;
        if (last < 0) {
            ++row_ends;
            continue;
        }
        if (row_ends > 0)
            w.token(row_ends, "$");
        for (int x = 0; x <= last;) {
            std::uint8_t state = box_cell(f, b, x, y);
            int run = 1;
            while (x + run <= last && box_cell(f, b, x + run, y) == state)
                ++run;
            char symbol[3];
            state_symbol(state, two_state, symbol);
            w.token(run, symbol);
            x += run;
        }
        row_ends = 1;
    }
    w.token(1, "!");
    out += '\n';
    return out;
}

std::string box_to_plaintext(const Field f, const FieldBox& b, std::string out)
{
    out.reserve(out.size() + std::size_t(b.height) * std::size_t(b.width + 1));
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            out += box_cell(f, b, x, y) == EMPTY ? '.' : 'O';
        out += '\n';
    }
    return out;
}

// The first and last of the columns (or rows) that hold a live cell, as
// start and length; 0, 0 when none does. The box never wraps past column 99
// (row 99): other programs' bounded grid of 100 x 100 ends there, and what a
// box carries past its edge is cut (they keep it when reading, then drop it
// at the first generation). A pattern across the seam gets the box from its
// first column to its last, the whole width at worst.
void used_span(const bool (&used)[FIELD_SIDE], int& start, int& length)
{
    int first = 0, last = FIELD_SIDE - 1;
    while (first < FIELD_SIDE && !used[first])
        ++first;
    while (last >= first && !used[last])
        --last;
    start = first < FIELD_SIDE ? first : 0;
    length = first < FIELD_SIDE ? last - first + 1 : 0;
}
}  // namespace

FieldBox field_live_box(const Field f)
{
    bool columns[FIELD_SIDE] = {}, rows[FIELD_SIDE] = {};
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y)
            if (f[x * FIELD_SIDE + y] != EMPTY)
                columns[x] = rows[y] = true;
    FieldBox b;
    used_span(columns, b.left, b.width);
    used_span(rows, b.top, b.height);
    return b;
}

std::string field_to_rle(const Field f, const char* multi_state_rule)
{
    return box_to_rle(f, FieldBox{0, 0, FIELD_SIDE, FIELD_SIDE}, multi_state_rule, "");
}

std::string field_to_plaintext(const Field f)
{
    return box_to_plaintext(f, FieldBox{0, 0, FIELD_SIDE, FIELD_SIDE}, "");
}

std::string field_box_to_rle(const Field f, const char* multi_state_rule)
{
    const FieldBox b = field_live_box(f);
    const int half = FIELD_SIDE / 2;
    std::string head = "#CXRLE Pos=" + std::to_string(b.left - half) + "," + std::to_string(b.top - half) + "\n";
    return box_to_rle(f, b, multi_state_rule, head);
}

std::string field_box_to_plaintext(const Field f, const char* name)
{
    return box_to_plaintext(f, field_live_box(f), std::string("!Name: ") + name + "\n");
}
