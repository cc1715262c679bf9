// Macrocell (Golly's ".mc"): the line "[M2] ...", '#' lines ("#R RULE" the
// rule, "#G", "#C" and the rest passed over), then one node a line, numbered
// from 1 in their order; the last is the root. A two-state file's leaves are
// 8 x 8 squares written as rows of '.' dead and '*' live, each row ended by
// '$' ("$$..**$" is rows 0 and 1 empty, row 2 two cells from column 2); a
// multi-state file's are "1 NW NE SW SE", the states of a 2 x 2 square. A
// node "L NW NE SW SE" of level L is a square of 2^L cells made of four
// nodes of level L - 1, named by number, 0 for an empty one.
//
// The root's square of 2^L cells lies with its top-left corner on Golly's
// cell (-2^(L-1), -2^(L-1) + 1): Golly's plane has y upwards inside the
// quadtree and downwards on screen, which moves the rows by one.
#include <cstdint>
#include <vector>

#include "patterns/pattern.h"
#include "patterns/readers.h"
#include "patterns/text_cursor.h"
#include "words/words.h"

namespace {
// Levels above this are refused: their squares' corners no longer fit the
// coordinates' 64 bits. Golly's largest patterns are far below it.
constexpr int MAX_LEVEL = 60;
// A leaf's side: 8 in a two-state file, 2 in a multi-state one.
constexpr int LEAF_LEVEL_TWO_STATE = 3;

struct Box {
    long long left = 0, top = 0, right = -1, bottom = -1;  // right < left: empty
    bool empty() const { return right < left; }
};

struct Node {
    int level = 0;
    std::uint32_t child[4] = {};  // nw, ne, sw, se; a multi-state leaf's states
    std::uint64_t cells = 0;      // a two-state leaf: bit y * 8 + x
    Box box;                      // its live cells, relative to its top-left corner
};

void add(Box& b, const Box& part, long long dx, long long dy)
{
    if (part.empty())
        return;
    Box moved{part.left + dx, part.top + dy, part.right + dx, part.bottom + dy};
    if (b.empty()) {
        b = moved;
        return;
    }
    b.left = moved.left < b.left ? moved.left : b.left;
    b.top = moved.top < b.top ? moved.top : b.top;
    b.right = moved.right > b.right ? moved.right : b.right;
    b.bottom = moved.bottom > b.bottom ? moved.bottom : b.bottom;
}

// A two-state leaf line at the cursor.
bool read_leaf(TextCursor& c, Node& n, PatternError& error)
{
    n.level = LEAF_LEVEL_TWO_STATE;
    int x = 0, y = 0;
    while (!cursor_done(c) && cursor_peek(c) != '\n' && cursor_peek(c) != '\r') {
        const char ch = cursor_peek(c);
        if (ch == '$') {
            ++y;
            x = 0;
        } else if (ch == '.' || ch == '*') {
            if (x >= 8 || y >= 8)
                return pattern_fail(error, c.line, c.column, "%s", words().patterns.leaf_too_large);
            if (ch == '*') {
                n.cells |= std::uint64_t(1) << (y * 8 + x);
                add(n.box, Box{x, y, x, y}, 0, 0);
            }
            ++x;
        } else {
            char seen[32];
            return pattern_fail(error, c.line, c.column, words().patterns.expected_leaf_cell,
                                describe_char(c, seen, sizeof seen));
        }
        cursor_next(c);
    }
    return true;
}

// "L NW NE SW SE" at the cursor; its children are earlier nodes of level L - 1.
bool read_node(TextCursor& c, const std::vector<Node>& nodes, bool& multi_state, Node& n, PatternError& error)
{
    const PatternWords& w = words().patterns;
    const int line = c.line, column = c.column;
    long long level;
    if (!cursor_read_number(c, w.node_level, MAX_LEVEL, false, level, error))
        return false;
    if (level < 1)
        return pattern_fail(error, line, column, w.bad_node_level, level);
    n.level = static_cast<int>(level);
    if (level == 1)
        multi_state = true;
    const long long half = level == 1 ? 1 : 1LL << (level - 1);
    for (int i = 0; i < 4; ++i) {
        const int at_line = c.line, at_column = c.column + 1;
        long long value;
        if (!cursor_read_number(c, level == 1 ? w.node_state : w.node_child, level == 1 ? 255 : 1'000'000'000, false,
                                value, error))
            return false;
        n.child[i] = static_cast<std::uint32_t>(value);
        const long long dx = i % 2 ? half : 0, dy = i / 2 ? half : 0;
        if (level == 1) {
            if (value != 0)
                add(n.box, Box{dx, dy, dx, dy}, 0, 0);
            continue;
        }
        if (value == 0)
            continue;
        const std::size_t index = static_cast<std::size_t>(value - 1);
        if (index >= nodes.size() || nodes[index].level != level - 1)
            return pattern_fail(error, at_line, at_column, w.bad_node_child, value, level - 1);
        add(n.box, nodes[index].box, dx, dy);
    }
    cursor_skip_blanks(c);
    if (!cursor_done(c) && cursor_peek(c) != '\n') {
        char seen[32];
        return pattern_fail(error, c.line, c.column, w.expected_node_end, describe_char(c, seen, sizeof seen));
    }
    return true;
}

// Puts the live cells of node n, its corner at (x, y) of the pattern's box, into out.
void paint(const std::vector<Node>& nodes, const Node& n, long long x, long long y, Pattern& out)
{
    if (n.box.empty())
        return;
    if (n.level == LEAF_LEVEL_TWO_STATE && n.cells) {
        for (int k = 0; k < 64; ++k)
            if (n.cells >> k & 1)
                out.cells[(x + k % 8) * FIELD_SIDE + y + k / 8] = 1;
        return;
    }
    const long long half = n.level == 1 ? 1 : 1LL << (n.level - 1);
    for (int i = 0; i < 4; ++i) {
        const long long cx = x + (i % 2 ? half : 0), cy = y + (i / 2 ? half : 0);
        if (n.level == 1) {
            if (n.child[i] != 0)
                out.cells[cx * FIELD_SIDE + cy] = static_cast<std::uint8_t>(n.child[i]);
        } else if (n.child[i] != 0) {
            paint(nodes, nodes[n.child[i] - 1], cx, cy, out);
        }
    }
}
}  // namespace

bool read_macrocell(TextCursor c, Pattern& out, PatternError& error)
{
    while (!cursor_done(c) && cursor_peek(c) != '[')  // a byte order mark, blank lines
        cursor_next(c);
    cursor_skip_line(c);  // "[M2] (golly 4.2)"
    std::vector<Node> nodes;
    bool multi_state = false;
    while (!cursor_done(c)) {
        cursor_skip_blanks(c);
        const char ch = cursor_peek(c);
        if (ch == '#') {
            cursor_next(c);
            if (cursor_peek(c) == 'R') {
                cursor_next(c);
                cursor_copy_line(c, out.rule, sizeof out.rule);
            }
        } else if (ch == '.' || ch == '*' || ch == '$') {
            if (multi_state)
                return pattern_fail(error, c.line, c.column, "%s", words().patterns.leaf_in_multi_state);
            Node n;
            if (!read_leaf(c, n, error))
                return false;
            nodes.push_back(n);
        } else if (is_digit(ch)) {
            Node n;
            if (!read_node(c, nodes, multi_state, n, error))
                return false;
            nodes.push_back(n);
        } else if (ch != '\n' && ch != '\0') {
            char seen[32];
            return pattern_fail(error, c.line, c.column, words().patterns.expected_node,
                                describe_char(c, seen, sizeof seen));
        }
        cursor_skip_line(c);
    }
    out.two_state = !multi_state;
    // Its own coordinates place it where they are the field's cells.
    out.has_position = rule_grid_is_field(out.rule);
    if (nodes.empty() || nodes.back().box.empty())
        return true;  // an empty pattern
    const Node& root = nodes.back();
    const Box& b = root.box;
    const long long width = b.right - b.left + 1, height = b.bottom - b.top + 1;
    if (width > PATTERN_MAX_SIDE || height > PATTERN_MAX_SIDE)
        return pattern_too_large(error, 0, 0, width, height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    paint(nodes, root, -b.left, -b.top, out);
    // The box's corner in Golly's coordinates.
    const long long half = root.level == 1 ? 1 : 1LL << (root.level - 1);
    out.position_x = b.left - half;
    out.position_y = b.top - half + 1;
    return true;
}
