// Screen memory and the standard 16-colour palette.
#include "platform/screen.h"

std::uint8_t screen_pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
bool screen_changed = false;

const std::uint32_t screen_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
