// Screen memory and the standard 16-colour palette.
#include "platform/screen.h"

// Writers store pixels here and mark them with screen_touch, which sets tile bits and one changed
// flag. A repaint can instead be left owing through screen_defer until screen_settle runs it.
// Neither the flag nor the tile bits are cleared here; that falls to whoever presents.
std::uint8_t screen_pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
bool screen_changed = false;
std::uint32_t screen_dirty_tiles[SCREEN_TILES_Y];

namespace {
void (*owed_painting)() = nullptr;
}

void screen_defer(void (*paint)())
{
    owed_painting = paint;
    if (paint != nullptr)
        screen_changed = true;
}

void screen_settle()
{
    // The pointer stays set after the call, so the painting runs again at each settle until
    // screen_defer(nullptr) withdraws it.
    if (owed_painting != nullptr)
        owed_painting();
}

void screen_touch(int left, int top, int right, int bottom)
{
    screen_changed = true;
    const int l = left < right ? left : right, r = left < right ? right : left;
    const int t = top < bottom ? top : bottom, b = top < bottom ? bottom : top;
    if (r < 0 || b < 0 || l >= SCREEN_WIDTH || t >= SCREEN_HEIGHT)
        return;
    const int tx0 = (l < 0 ? 0 : l) / SCREEN_TILE, tx1 = (r >= SCREEN_WIDTH ? SCREEN_WIDTH - 1 : r) / SCREEN_TILE;
    const int ty0 = (t < 0 ? 0 : t) / SCREEN_TILE, ty1 = (b >= SCREEN_HEIGHT ? SCREEN_HEIGHT - 1 : b) / SCREEN_TILE;
    // Bits tx0 to tx1 inclusive: x from 40 to 100 gives tiles 1 to 3, and 15 & ~1 = 14.
    const std::uint32_t columns = ((std::uint32_t{2} << tx1) - 1) & ~((std::uint32_t{1} << tx0) - 1);
    for (int ty = ty0; ty <= ty1; ++ty)
        screen_dirty_tiles[ty] |= columns;
}

const std::uint32_t screen_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
