// The count of generations on screen.
#include "time/step_count.h"

std::uint32_t step_count = 0;

// The report's count is a 32-bit signed long: past 2^31 steps it reads
// negative.
long reported_step_count() { return static_cast<std::int32_t>(step_count); }
