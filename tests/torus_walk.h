// The torus neighbourhood walked cell by cell, as the tests' reference: the
// eight direction steppers, the neighbour count and the turbo mask's marking.
// The engine counts with bit planes; these say by plain steps what it must
// agree with.
#pragma once
#include <cstdint>

#include "life/field.h"

namespace torus_walk_detail {
constexpr std::uint8_t LAST = FIELD_SIDE - 1;
inline void wrap_down(std::uint8_t& c) { c = c == 0 ? LAST : static_cast<std::uint8_t>(c - 1); }
inline void wrap_up(std::uint8_t& c) { c = c == LAST ? 0 : static_cast<std::uint8_t>(c + 1); }
}  // namespace torus_walk_detail

// Each moves the pair one cell in its direction (up is towards row 0),
// wrapping 0 <-> 99; the coordinate it does not move is left alone.
inline void move_nw(std::uint8_t& x, std::uint8_t& y) { torus_walk_detail::wrap_down(x), torus_walk_detail::wrap_down(y); }
inline void move_n(std::uint8_t&, std::uint8_t& y) { torus_walk_detail::wrap_down(y); }
inline void move_ne(std::uint8_t& x, std::uint8_t& y) { torus_walk_detail::wrap_up(x), torus_walk_detail::wrap_down(y); }
inline void move_w(std::uint8_t& x, std::uint8_t&) { torus_walk_detail::wrap_down(x); }
inline void move_e(std::uint8_t& x, std::uint8_t&) { torus_walk_detail::wrap_up(x); }
inline void move_sw(std::uint8_t& x, std::uint8_t& y) { torus_walk_detail::wrap_down(x), torus_walk_detail::wrap_up(y); }
inline void move_s(std::uint8_t&, std::uint8_t& y) { torus_walk_detail::wrap_up(y); }
inline void move_se(std::uint8_t& x, std::uint8_t& y) { torus_walk_detail::wrap_up(x), torus_walk_detail::wrap_up(y); }

using Stepper = void (*)(std::uint8_t&, std::uint8_t&);
inline constexpr Stepper STEPPERS[8] = {move_nw, move_n, move_ne, move_w, move_e, move_sw, move_s, move_se};

// The number (0..8) of the eight neighbours of (x, y) in grid whose byte
// equals value, each reached by its stepper.
inline std::uint8_t count_neighbours(const std::uint8_t* grid, std::uint8_t value, std::uint8_t x, std::uint8_t y)
{
    std::uint8_t count = 0;
    for (Stepper step : STEPPERS) {
        std::uint8_t nx = x, ny = y;
        step(nx, ny);
        count = static_cast<std::uint8_t>(count + (grid[cell_index(nx, ny)] == value));
    }
    return count;
}

// Sets mask to 1 on the 3 x 3 block centred on (x, y), wrapped: the cells a
// turbo step must evaluate round a live cell.
inline void mark_active(std::uint8_t* mask, std::uint8_t x, std::uint8_t y)
{
    for (Stepper step : STEPPERS) {
        std::uint8_t nx = x, ny = y;
        step(nx, ny);
        mask[cell_index(nx, ny)] = 1;
    }
    mask[cell_index(x, y)] = 1;
}
