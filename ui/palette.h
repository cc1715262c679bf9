// The sixteen colours of the screen, by palette index. Named COLOUR_* so that
// they never meet the cell values RED and GREEN (life/field.h).
#pragma once
#include <cstdint>

constexpr std::int16_t COLOUR_BLACK = 0;
constexpr std::int16_t COLOUR_BLUE = 1;
constexpr std::int16_t COLOUR_GREEN = 2;
constexpr std::int16_t COLOUR_CYAN = 3;
constexpr std::int16_t COLOUR_RED = 4;
constexpr std::int16_t COLOUR_MAGENTA = 5;
constexpr std::int16_t COLOUR_BROWN = 6;
constexpr std::int16_t COLOUR_LIGHT_GREY = 7;
constexpr std::int16_t COLOUR_DARK_GREY = 8;
constexpr std::int16_t COLOUR_LIGHT_BLUE = 9;
constexpr std::int16_t COLOUR_LIGHT_GREEN = 10;
constexpr std::int16_t COLOUR_LIGHT_CYAN = 11;
constexpr std::int16_t COLOUR_LIGHT_RED = 12;
constexpr std::int16_t COLOUR_LIGHT_MAGENTA = 13;
constexpr std::int16_t COLOUR_YELLOW = 14;
constexpr std::int16_t COLOUR_WHITE = 15;
