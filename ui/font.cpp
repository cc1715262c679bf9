// The bitmap font: the glyph table, its loading, and text drawn pixel by pixel.
#include "ui/font.h"

#include <algorithm>
#include <cstddef>
#include <cstring>


#include "platform/builtin_font.h"
#include "platform/files.h"
#include "ui/graphics.h"
#include "ui/palette.h"

std::uint8_t glyph_table[256][16] = {};
std::uint8_t text_colour = COLOUR_BLACK;

char font_origin[4096] = "";

void load_font()
{
    // The first place with glyphs in it: the current directory's font, then
    // the installed one. Read-only: the font may well be installed where the
    // user cannot write. Only a regular file is read, so a FIFO there never
    // stalls the start and a folder of that name never blanks the labels.
    for (int choice = 0; choice < DATA_FILE_CHOICES; ++choice) {
        if (!data_file_path("fnt\\rf16.fnt", choice, font_origin, sizeof font_origin))
            continue;
        std::memset(glyph_table, 0, sizeof glyph_table);
        // A short file fills what it holds; the rest stays zero, bytes past 4,096 unread.
        if (file_read_regular(font_origin, glyph_table, sizeof glyph_table).bytes > 0)
            return;
    }
    // Started from another directory with nothing installed, or nothing
    // readable there: the text must not go blank.
    font_origin[0] = '\0';
    std::memset(glyph_table, 0, sizeof glyph_table);
    std::memcpy(glyph_table, builtin_font, std::min(builtin_font_size, sizeof glyph_table));
}

void draw_glyph(std::uint8_t code, std::int16_t x, std::int16_t y)
{
    for (int r = 0; r < 16; ++r) {
        std::uint8_t row = glyph_table[code][r];
        for (int k = 0; k < 8; ++k)
            if (row & (0x80 >> k))
                putpixel(static_cast<std::int16_t>(x + k), static_cast<std::int16_t>(y + r),
                         text_colour);
    }
}

void draw_text(const char* text, std::int16_t x, std::int16_t y)
{
    std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i < n; ++i)
        draw_glyph(static_cast<std::uint8_t>(text[i]), static_cast<std::int16_t>(x + 8 * i), y);
}
