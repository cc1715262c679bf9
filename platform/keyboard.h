// The keyboard's shift state, as the BIOS keyboard service's command 2 gives it.
#pragma once
#include <cstdint>

constexpr std::uint16_t SHIFT_RIGHT = 1;
constexpr std::uint16_t SHIFT_LEFT = 2;
constexpr std::uint16_t SHIFT_CTRL = 4;
constexpr std::uint16_t SHIFT_ALT = 8;

// Polls (display_poll) and returns the shift bits held now.
std::uint16_t keyboard_shift_state();

// The shift bits the last poll left, without polling: what was held when
// the mouse was last read.
std::uint16_t keyboard_shift_as_read();
