// Numbers for a plot's axes: a round top for a scale, and the numbers as the
// axes show them. Shared by every plot the program and life-slot draw.
#pragma once
#include <cstdint>
#include <string>

// The smallest round number at least n (n >= 1): 1, 1.5, 2, 2.5, 3, 4, 5,
// 6 or 8 times a power of ten, 5 or more, so that a fifth of it is a whole
// step for the ticks.
std::int64_t plot_round_up(std::int64_t n);

// A number as the axes show it: 1500, 25k, 3M.
std::string plot_axis_number(std::int64_t n);
