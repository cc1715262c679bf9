// Console text onto the graphics screen, with the built-in copy of the font.
#include "platform/console.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/builtin_font.h"
#include "platform/screen.h"

namespace {
// Paints each byte as a glyph at a shared cursor and then echoes the whole string to standard
// output. console_goto clamps the cursor to the grid, and put_char relies on that to stay inside
// screen_pixels.
int cursor_column = 0, cursor_row = 0;  // 0-based
constexpr int COLUMNS = SCREEN_WIDTH / 8, ROWS = SCREEN_HEIGHT / 16;

void put_char(std::uint8_t c)
{
    int x0 = cursor_column * 8, y0 = cursor_row * 16;
    for (int r = 0; r < 16; ++r) {
        // 16 bytes a glyph: row 2 of character 65 is byte 1042.
        std::size_t at = std::size_t{c} * 16 + std::size_t(r);
        std::uint8_t bits = at < builtin_font_size ? builtin_font[at] : 0;
        for (int k = 0; k < 8; ++k)
            screen_pixels[y0 + r][x0 + k] = (bits & (0x80 >> k)) ? 15 : 0;
    }
    screen_touch(x0, y0, x0 + 7, y0 + 15);
    // A full bottom row wraps to its own start and is overwritten; nothing scrolls.
    if (++cursor_column == COLUMNS) {
        cursor_column = 0;
        if (cursor_row < ROWS - 1)
            ++cursor_row;
    }
}
}  // namespace

void console_goto(int column, int row)
{
    // With 80 columns, 0 and 1 both give 0, and 81 gives 79.
    cursor_column = column < 1 ? 0 : column > COLUMNS ? COLUMNS - 1 : column - 1;
    cursor_row = row < 1 ? 0 : row > ROWS ? ROWS - 1 : row - 1;
}

void console_write(const char* text)
{
    for (const char* p = text; *p; ++p)
        put_char(static_cast<std::uint8_t>(*p));
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void console_end_output_line()
{
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
