// A millisecond clock. Only differences between readings mean anything.
#pragma once
#include <cstdint>

std::uint32_t clock_ms();
