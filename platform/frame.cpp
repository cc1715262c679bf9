// Screen memory to 32-bit colour, with the pointer's arrow over it.
#include "platform/frame.h"

#include "platform/mouse_driver.h"
#include "platform/screen.h"

namespace {
// '#' black outline, 'o' white body, ' ' the picture shows through.
constexpr const char* ARROW[ARROW_HEIGHT] = {
    "#          ",
    "##         ",
    "#o#        ",
    "#oo#       ",
    "#ooo#      ",
    "#oooo#     ",
    "#ooooo#    ",
    "#oooooo#   ",
    "#ooooooo#  ",
    "#oooooooo# ",
    "#ooooo#####",
    "#oo#oo#    ",
    "#o# #oo#   ",
    "##  #oo#   ",
    "#    #oo#  ",
    "     #oo#  ",
    "      #oo# ",
    "      #oo# ",
    "       ##  ",
};

constexpr std::uint32_t OPAQUE = 0xFF000000u;

// The arrow with its tip at (tip_x, tip_y), the part of it inside the
// area (both corners included) written into out, which holds that area.
void draw_arrow(std::uint32_t* out, int row_pixels, int tip_x, int tip_y, int left, int top, int right, int bottom)
{
    for (int r = 0; r < ARROW_HEIGHT; ++r) {
        int y = tip_y + r;
        if (y < top || y > bottom)
            continue;
        for (int c = 0; c < ARROW_WIDTH; ++c) {
            int x = tip_x + c;
            char k = ARROW[r][c];
            if (x < left || x > right || k == ' ')
                continue;
            out[(y - top) * row_pixels + (x - left)] = OPAQUE | (k == '#' ? screen_palette[0] : screen_palette[15]);
        }
    }
}
}  // namespace

void frame_compose(std::uint32_t* out, int row_pixels)
{
    frame_compose_area(out, row_pixels, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

void frame_colours(std::uint32_t colours[16])
{
    for (int i = 0; i < 16; ++i)
        colours[i] = OPAQUE | screen_palette[i];
}

void frame_compose_area(std::uint32_t* out, int row_pixels, int left, int top, int right, int bottom)
{
    std::uint32_t colours[16];
    frame_colours(colours);
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* row = out + (y - top) * row_pixels;
        const std::uint8_t* from = screen_pixels[y] + left;
        for (int x = 0; x <= right - left; ++x)
            row[x] = colours[from[x] & 15];
    }
    if (mouse_driver_visible()) {
        int x, y;
        mouse_driver_pointer(x, y);
        draw_arrow(out, row_pixels, x, y, left, top, right, bottom);
    }
}
