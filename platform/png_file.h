// PNG files of indexed pictures: one palette index a pixel, the palette in
// the file, so the colours come back exactly. Backend-neutral (it writes a
// file and nothing more): the presentation backends, the headless tests and
// the companion programs all write their pictures with it.
#pragma once
#include <cstdint>

// Writes the width x height picture, row after row, one index a byte, with
// the palette's first colour_count colours (0xRRGGBB, 1..256): 8-bit indexed
// colour, compressed. False when the file cannot be written or a
// size is out of range; a failed write removes what it began.
bool png_write_indexed(const char* path, int width, int height, const std::uint8_t* indices,
                       const std::uint32_t* palette, int colour_count);

// Writes screen memory, 640 x 480 with the 16 screen colours (pixels taken
// modulo 16), as png_write_indexed does.
bool png_write_screen(const char* path);

// Writes the PNG of screen memory, as png_write_screen does, into the open
// file fd (left open), for a caller that created the file itself and must not
// open its name a second time. False when a write fails.
bool png_write_screen_to(int fd);
