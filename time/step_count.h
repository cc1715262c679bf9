// The count of generations on screen, which run mode raises, Clear resets
// and the history's keys move back and forth.
#pragma once
#include <cstdint>

extern std::uint32_t step_count;  // generations since start or the last Clear

// step_count as the step report prints it: a signed 32-bit number.
long reported_step_count();
