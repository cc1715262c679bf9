// The Run command: generations until the label "STOP IT !!!" is pressed.
#pragma once
#include <cstdint>

extern std::uint32_t step_count;  // generations since start or the last Clear

// step_count as the step report prints it: a signed 32-bit number.
long reported_step_count();

// Generations at most pace a second (app/pace.h), the first one at once.
void run_mode();

// One turn of a run: field copied into shown, one generation by the
// procedure the switches select, counted, and the differential redraw.
void run_one_generation();
