// Two-race generations.
#include "life/generation.h"

std::uint8_t foe_allowance = 0;
