// Writing the field as RLE and as plaintext.
#include "patterns/pattern_write.h"

#include <cstdint>
#include <charconv>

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

std::string field_to_rle(const Field f, const char* multi_state_rule)
{
    const bool two_state = field_is_two_state(f);
    std::string out = "x = 100, y = 100, rule = ";
    out += two_state ? TWO_STATE_RULE : multi_state_rule;
    out += '\n';
    LineWriter w{out};
    long row_ends = 0;  // '$' owed before the next row that has cells
    for (int y = 0; y < FIELD_SIDE; ++y) {
        int last = FIELD_SIDE - 1;
        while (last >= 0 && f[last * FIELD_SIDE + y] == EMPTY)
            --last;
        if (last < 0) {
            ++row_ends;
            continue;
        }
        if (row_ends > 0)
            w.token(row_ends, "$");
        for (int x = 0; x <= last;) {
            std::uint8_t state = f[x * FIELD_SIDE + y];
            int run = 1;
            while (x + run <= last && f[(x + run) * FIELD_SIDE + y] == state)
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

std::string field_to_plaintext(const Field f)
{
    std::string out;
    out.reserve(FIELD_SIDE * (FIELD_SIDE + 1));
    for (int y = 0; y < FIELD_SIDE; ++y) {
        for (int x = 0; x < FIELD_SIDE; ++x)
            out += f[x * FIELD_SIDE + y] == EMPTY ? '.' : 'O';
        out += '\n';
    }
    return out;
}
