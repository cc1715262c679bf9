// Run mode.
#include "app/run_mode.h"

std::uint32_t step_count = 0;

void run_mode() {}
