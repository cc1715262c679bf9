// The Run command: generations until the label "STOP IT !!!" is pressed.
#pragma once
#include <cstdint>

extern std::uint32_t step_count;  // generations since start or the last Clear

void run_mode();
