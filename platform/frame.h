// The picture a backend presents: screen memory in 32-bit colour with the
// mouse driver's arrow laid over it. Screen memory itself never holds the
// arrow, so the program's drawing and the pointer cannot spoil each other.
#pragma once
#include <cstdint>

// The arrow, in screen pixels; its tip (the hot spot) is its top left pixel.
constexpr int ARROW_WIDTH = 11;
constexpr int ARROW_HEIGHT = 19;

// Writes the 640 x 480 frame into out, row after row, row_pixels apart
// (at least 640), as 0xAARRGGBB with alpha 0xFF. The arrow is drawn with its
// tip at the driver's pointer position while the hide count says visible;
// what of it falls past the screen's edge is dropped.
void frame_compose(std::uint32_t* out, int row_pixels);

// The same for the area from (left, top) to (right, bottom), both included,
// inside the screen: out holds the area alone, its top left pixel first.
void frame_compose_area(std::uint32_t* out, int row_pixels, int left, int top, int right, int bottom);

// The 16 colours of screen memory as the frame writes them (alpha 0xFF).
void frame_colours(std::uint32_t colours[16]);
