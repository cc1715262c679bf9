// PNG files of indexed pictures: one palette index a pixel, the palette in
// the file, so the colours come back exactly. Backend-neutral (it writes a
// file and nothing more): the presentation backends, the headless tests and
// the companion programs all write their pictures with it.
#pragma once
#include <cstdint>

#include "platform/file_replace.h"

// Writes the width x height picture, row after row, one index a byte, with
// the palette's first colour_count colours (0xRRGGBB, 1..256): 8-bit indexed
// colour, compressed. The file at path is replaced whole or not at all
// (platform/file_replace.h: never opened itself, so a FIFO or device there
// is refused and left as it is, a full disk leaves the old file). A size out
// of range is REPLACE_SYSTEM with EINVAL, a compression that failed
// REPLACE_SYSTEM with ENOMEM; in both cases nothing is written.
ReplaceResult png_write_indexed(const char* path, int width, int height, const std::uint8_t* indices,
                                const std::uint32_t* palette, int colour_count);

// Writes screen memory, 640 x 480 with the 16 screen colours (pixels taken
// modulo 16), as png_write_indexed does.
ReplaceResult png_write_screen(const char* path);

// Writes the PNG of screen memory, as png_write_screen does, into the open
// file fd (left open), for a caller that created the file itself and must not
// open its name a second time. False with errno set when the compression
// (ENOMEM) or a write fails.
bool png_write_screen_to(int fd);
