// The mode switches.
#include "app/modes.h"

std::uint8_t two_races = 0;
std::uint8_t turbo = 0;
