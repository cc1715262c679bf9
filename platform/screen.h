// Screen memory: the 640 x 480 picture, one palette index 0..15 per pixel.
// The graphics operations (ui/graphics) and the console text service write it;
// the presentation backends only read it.
#pragma once
#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Row-major, [y][x]. Writers call screen_touch (which sets screen_changed)
// so that the next due poll presents what they wrote.
extern std::uint8_t screen_pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
extern bool screen_changed;

// Where screen memory was written since a presentation last took it: tiles
// of SCREEN_TILE x SCREEN_TILE pixels, bit tx of row ty for the tile whose
// top left pixel is (tx * SCREEN_TILE, ty * SCREEN_TILE). A backend that
// presents only what changed reads them and clears them; screen_changed set
// with no tile marked means all of it.
constexpr int SCREEN_TILE = 32;
constexpr int SCREEN_TILES_X = SCREEN_WIDTH / SCREEN_TILE;   // 20
constexpr int SCREEN_TILES_Y = SCREEN_HEIGHT / SCREEN_TILE;  // 15
extern std::uint32_t screen_dirty_tiles[SCREEN_TILES_Y];

// Marks the rectangle, both corners included (clipped to the screen, in
// either order), as written, and sets screen_changed.
void screen_touch(int left, int top, int right, int bottom);

// Painting put off until the picture is taken: a writer that would repaint
// the same squares many times between two presents (a run at full speed)
// gives the procedure that paints what it still owes, and screen memory may
// lag behind meanwhile. It counts as a change (screen_changed is set), so
// the next due present takes it. Whatever takes screen memory as the
// picture (a present, a screenshot) calls screen_settle first, which has
// the owed painting done; the writer calls screen_defer(nullptr) when it
// owes nothing any more.
void screen_defer(void (*paint)());
void screen_settle();

// The 16 standard EGA/VGA colours as 0xRRGGBB.
extern const std::uint32_t screen_palette[16];
