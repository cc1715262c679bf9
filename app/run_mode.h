// The Run command: generations until the label "STOP IT !!!" is pressed.
#pragma once
#include <cstdint>

extern std::uint32_t step_count;  // generations since start or the last Clear

// step_count as the step report prints it: a signed 32-bit number.
long reported_step_count();

// Generations at most pace a second (app/pace.h), the first one at once,
// until the stop press, Space, or (with S on) a settled field.
void run_mode();

// One turn of a run: field copied into shown, one generation by the
// procedure the switches select, counted, the differential redraw, and the
// generation recorded in the history (app/timeline.h).
void run_one_generation();
