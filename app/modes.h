// The two mode switches and their marks beside the panel.
#pragma once
#include <cstdint>

extern std::uint8_t two_races;  // 1: two-race rules
extern std::uint8_t turbo;      // 1: only cells next to live cells are examined

// Flips two_races and draws or clears its title and red tick.
void toggle_two_races();
// Draws the yellow turbo mark when turbo is 1, else clears its area.
void draw_turbo_mark();
// Glyph 255 at the bottom-left corner.
void draw_corner_glyph();
