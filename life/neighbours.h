// The torus neighbourhood: the eight direction steppers, neighbour counting
// and the turbo mask's marking.
#pragma once
#include <cstdint>

// Each moves the pair one cell in its direction (up is towards row 0),
// wrapping 0 <-> 99; the coordinate it does not move is left alone.
void move_nw(std::uint8_t& x, std::uint8_t& y);
void move_n(std::uint8_t& x, std::uint8_t& y);
void move_ne(std::uint8_t& x, std::uint8_t& y);
void move_w(std::uint8_t& x, std::uint8_t& y);
void move_e(std::uint8_t& x, std::uint8_t& y);
void move_sw(std::uint8_t& x, std::uint8_t& y);
void move_s(std::uint8_t& x, std::uint8_t& y);
void move_se(std::uint8_t& x, std::uint8_t& y);

// The number (0..8) of the eight neighbours of (x, y) in field whose byte
// equals value. The generation procedures do not call it (they count with the
// bit planes of life/planes.h); it stays as the field store's public
// operation, the one-cell count that callers and tests rely on.
std::uint8_t count_neighbours(std::uint8_t value, std::uint8_t x, std::uint8_t y);

// Sets mask to 1 on the 3 x 3 block centred on (x, y), wrapped: the cells a
// turbo step must evaluate round a live cell.
void mark_active(std::uint8_t* mask, std::uint8_t x, std::uint8_t y);
