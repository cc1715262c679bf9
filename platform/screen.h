// Screen memory: the 640 x 480 picture, one palette index 0..15 per pixel.
// The graphics operations (ui/graphics) and the console text service write it;
// the presentation backends only read it.
#pragma once
#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Row-major, [y][x]. Writers set screen_changed so the next due poll presents it.
extern std::uint8_t screen_pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
extern bool screen_changed;

// The 16 standard EGA/VGA colours as 0xRRGGBB.
extern const std::uint32_t screen_palette[16];
