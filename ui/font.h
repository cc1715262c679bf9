// The 8 x 16 bitmap font and text drawing. Text is code page 866 bytes; a
// byte's value is the number of the glyph that draws it.
#pragma once
#include <cstdint>

// 256 glyphs of 16 row bytes, top row first; bit 7 is the leftmost pixel.
extern std::uint8_t glyph_table[256][16];
// The colour of every glyph pixel: 0 (black), never changed.
extern std::uint8_t text_colour;

// Reads "fnt\rf16.fnt" into glyph_table: from the current directory, or else
// from the installed data folder, or else the copy built into the program.
// Only a regular file of at least one byte that can be read counts; anything
// else at a place (a folder, a FIFO, a device, an empty file) is passed over.
void load_font();
// The path load_font read, "" when it used the built-in copy.
extern char font_origin[4096];
// Draws the set pixels of glyph code with its top-left pixel at (x, y).
void draw_glyph(std::uint8_t code, std::int16_t x, std::int16_t y);
// Draws every byte of the NUL-terminated text as its glyph, 8 pixels apart.
void draw_text(const char* text, std::int16_t x, std::int16_t y);
