// The font file data/fnt/rf16.fnt, built into the program (the build generates
// its definition from the file): the glyphs load_font falls back on when the
// file is not found, and the console's text.
#pragma once
#include <cstddef>
#include <cstdint>

extern const std::uint8_t builtin_font[];
extern const std::size_t builtin_font_size;  // 4,096: 256 glyphs of 16 row bytes
