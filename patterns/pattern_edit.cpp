/*
 * Cuts a rectangle out of the torus as a pattern, turns or mirrors a pattern in place, lays one
 * over a field or writes it as RLE text. The turns and mirrors share remap, each giving it only
 * the new size and the old cell that a new cell takes. Field coordinates go through wrap, so a
 * rectangle may cross an edge; coordinates inside a pattern do not, so its sides must stay within
 * FIELD_SIDE.
 */
#include "patterns/pattern_edit.h"

#include <cstring>

#include "patterns/field_export.h"

namespace {
// In C++ the remainder of a negative number is not positive, hence the second step: with a side of
// 100, -1 gives -1, then 99.
int wrap(int v) { return ((v % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE; }

// The pattern's cells moved: new cell (i, j) takes old cell at(i, j).
template <typename From>
void remap(Pattern& p, int width, int height, From at)
{
    // A separate buffer, since writing in place would overwrite cells still to be read. It keeps
    // its contents between calls, so it is cleared first; that also leaves everything outside the
    // new rectangle dead.
    static Field moved;
    std::memset(moved, 0, sizeof moved);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            int oi = 0, oj = 0;
            at(i, j, oi, oj);
            moved[i * FIELD_SIDE + j] = p.cells[oi * FIELD_SIDE + oj];
        }
    std::memcpy(p.cells, moved, sizeof moved);
    p.width = width;
    p.height = height;
}
}  // namespace

Pattern pattern_of_region(const Field f, int left, int top, int width, int height)
{
    Pattern p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const std::uint8_t v = f[cell_index(wrap(left + i), wrap(top + j))];
            p.cells[i * FIELD_SIDE + j] = v;
            if (v != EMPTY && v != RED)
                p.two_state = false;
        }
    return p;
}

void pattern_rotate_clockwise(Pattern& p)
{
    // With h = 2, old cell (0, 0) lands on new cell (1, 0), the top right corner.
    const int h = p.height;
    // New column i is old row h - 1 - i read left to right: (i, j) <- (j, h - 1 - i).
    remap(p, p.height, p.width, [h](int i, int j, int& oi, int& oj) {
        oi = j;
        oj = h - 1 - i;
    });
}

void pattern_rotate_anticlockwise(Pattern& p)
{
    const int w = p.width;
    remap(p, p.height, p.width, [w](int i, int j, int& oi, int& oj) {
        oi = w - 1 - j;
        oj = i;
    });
}

void pattern_flip_left_right(Pattern& p)
{
    const int w = p.width;
    remap(p, p.width, p.height, [w](int i, int j, int& oi, int& oj) {
        oi = w - 1 - i;
        oj = j;
    });
}

void pattern_flip_top_bottom(Pattern& p)
{
    const int h = p.height;
    remap(p, p.width, p.height, [h](int i, int j, int& oi, int& oj) {
        oi = i;
        oj = h - 1 - j;
    });
}

void pattern_paste(const Pattern& p, int left, int top, std::uint8_t race, Field f)
{
    for (int i = 0; i < p.width; ++i)
        for (int j = 0; j < p.height; ++j) {
            const std::uint8_t v = p.cells[i * FIELD_SIDE + j];
            if (v != EMPTY)
                f[cell_index(wrap(left + i), wrap(top + j))] = p.two_state ? race : v;
        }
}

std::string pattern_to_rle(const Pattern& p, int left, int top, bool two_races, bool turbo)
{
    static Field alone;
    // pattern_place empties the field first, so nothing of an earlier call's pattern is left in
    // the static one.
    pattern_place(p, left, top, RED, alone);
    return field_export_rle(alone, two_races, turbo, false);
}
