// The torus neighbourhood: direction steppers, neighbour counting, turbo marks.
#include "life/neighbours.h"

#include "life/field.h"

namespace {

constexpr std::uint8_t LAST = FIELD_SIDE - 1;

// Both wraps test for equality with the edge, so a coordinate must already lie in 0..LAST: 0 steps
// down to 99 and 99 steps up to 0, but 100 would go on to 101.
inline void wrap_down(std::uint8_t& c) { c = c == 0 ? LAST : static_cast<std::uint8_t>(c - 1); }
inline void wrap_up(std::uint8_t& c) { c = c == LAST ? 0 : static_cast<std::uint8_t>(c + 1); }

// Marks the cell one step from (x, y) in the stepper's direction.
template <void (*Step)(std::uint8_t&, std::uint8_t&)>
inline void mark_after(std::uint8_t* mask, std::uint8_t x, std::uint8_t y)
{
    // x and y are this function's own copies, so the caller's pair stays at the centre and the
    // eight calls in mark_active each start from the same cell.
    Step(x, y);
    mask[cell_index(x, y)] = 1;
}

}  // namespace

void move_nw(std::uint8_t& x, std::uint8_t& y) { wrap_down(x), wrap_down(y); }
void move_n(std::uint8_t&, std::uint8_t& y) { wrap_down(y); }
void move_ne(std::uint8_t& x, std::uint8_t& y) { wrap_up(x), wrap_down(y); }
void move_w(std::uint8_t& x, std::uint8_t&) { wrap_down(x); }
void move_e(std::uint8_t& x, std::uint8_t&) { wrap_up(x); }
void move_sw(std::uint8_t& x, std::uint8_t& y) { wrap_down(x), wrap_up(y); }
void move_s(std::uint8_t&, std::uint8_t& y) { wrap_up(y); }
void move_se(std::uint8_t& x, std::uint8_t& y) { wrap_up(x), wrap_up(y); }

std::uint8_t count_neighbours(std::uint8_t value, std::uint8_t x, std::uint8_t y)
{
    std::uint8_t count = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            // Sums in 16 bits, reduced with a signed remainder: -1 becomes 99.
            auto c = static_cast<std::int16_t>((x + dx) % FIELD_SIDE);
            // With y = 99 and dy = 1 the remainder is already 0; only a sum of -1 needs the
            // correction below.
            auto r = static_cast<std::int16_t>((y + dy) % FIELD_SIDE);
            if (c < 0)
                c = static_cast<std::int16_t>(c + FIELD_SIDE);
            if (r < 0)
                r = static_cast<std::int16_t>(r + FIELD_SIDE);
            // Cells lie column by column, so column 2, row 3 is byte 203.
            if (field[c * FIELD_SIDE + r] == value)
                ++count;
        }
    return count;
}

void mark_active(std::uint8_t* mask, std::uint8_t x, std::uint8_t y)
{
    // Marks are only added, so the blocks of successive calls overlap freely and the caller clears
    // the mask beforehand.
    mark_after<move_nw>(mask, x, y);
    mark_after<move_n>(mask, x, y);
    mark_after<move_ne>(mask, x, y);
    mark_after<move_w>(mask, x, y);
    mark_after<move_e>(mask, x, y);
    mark_after<move_sw>(mask, x, y);
    mark_after<move_s>(mask, x, y);
    mark_after<move_se>(mask, x, y);
    // No stepper lands on the centre, so it is marked separately.
    mask[cell_index(x, y)] = 1;
}
