// The graphics operations over screen memory.
#include "ui/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/screen.h"

namespace {
// Set once initgraph has opened the display and cleared by closegraph; each drawing operation
// tests it through require_screen before touching the pixels.
bool initialised = false;
std::uint8_t fill_colour = 15;
std::uint8_t draw_colour = 15;

// Every drawing operation starts here: without a screen the program ends.
void require_screen()
{
    if (initialised)
        return;
    std::fputs("\nBGI Error: Graphics not initialized (use 'initgraph')\n\n", stdout);
    std::fflush(stdout);
    std::exit(255);
}

// Keeps the low four bits, so any argument becomes an index 0..15: 17 gives 1 and -1 gives 15.
std::uint8_t colour_index(std::int16_t colour) { return static_cast<std::uint8_t>(colour & 15); }

// Clips pixel by pixel, so draw_line may walk through coordinates outside the screen without
// writing there.
void plot(int x, int y, std::uint8_t colour)
{
    if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT)
        screen_pixels[y][x] = colour;
}

void span(int y, int x1, int x2, std::uint8_t colour)
{
    if (y < 0 || y >= SCREEN_HEIGHT)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, SCREEN_WIDTH - 1);
    if (x1 <= x2)
        std::memset(screen_pixels[y] + x1, colour, std::size_t(x2 - x1 + 1));
}

// Fills the rectangle, already clipped to the screen. A cell's interior is a
// few pixels wide: its rows are blended into 8-byte words rather than paying
// for a call to memset per row.
void fill_rectangle(int l, int t, int r, int b, std::uint8_t colour)
{
    const int n = r - l + 1;
    // The word path reads and writes eight bytes from column l, so it needs eight columns left in
    // the row; n below 8 also keeps the mask's shift under 64 bits.
    if (n < 8 && l + 8 <= SCREEN_WIDTH) {
        const std::uint64_t mask = (std::uint64_t{1} << (8 * n)) - 1;
        // The product repeats the colour in all eight bytes and the mask keeps the first n: colour
        // 4 with n = 3 gives 0x040404. On a little-endian machine those low bytes are the leftmost
        // pixels.
        const std::uint64_t fill = 0x0101010101010101u * colour & mask;
        for (int y = t; y <= b; ++y) {
            std::uint64_t word;
            std::memcpy(&word, &screen_pixels[y][l], sizeof word);
            word = (word & ~mask) | fill;
            std::memcpy(&screen_pixels[y][l], &word, sizeof word);
        }
        return;
    }
    for (int y = t; y <= b; ++y)
        std::memset(&screen_pixels[y][l], colour, std::size_t(n));
}

void draw_line(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    // Integer error stepping: err weighs the x distance against the negated y distance, and one
    // pass may move along both axes. From (0, 0) to (3, 1), err starts at 2 and the pixels are (0,
    // 0), (1, 0), (2, 1), (3, 1).
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        // Taken once, before err changes, so both axis tests judge the same position.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}
}  // namespace

void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* /*path*/)
{
    // On failure the flag and both output arguments stay as they were.
    if (!display_open())
        return;
    initialised = true;
    fill_colour = 15;
    draw_colour = 15;
    *graphdriver = VGA;
    *graphmode = VGAHI;
    for (auto& row : screen_pixels)
        std::fill(std::begin(row), std::end(row), std::uint8_t{0});
    screen_touch(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

void closegraph()
{
    if (!initialised)
        return;
    display_close();
    initialised = false;
}

void setfillstyle(std::int16_t /*pattern*/, std::int16_t colour)
{
    require_screen();
    fill_colour = colour_index(colour);
}

void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
{
    require_screen();
    int l = std::max<int>(std::min(left, right), 0);
    int r = std::min<int>(std::max(left, right), SCREEN_WIDTH - 1);
    int t = std::max<int>(std::min(top, bottom), 0);
    int b = std::min<int>(std::max(top, bottom), SCREEN_HEIGHT - 1);
    // fill_rectangle does no clipping, and a bar wholly off the screen leaves l > r or t > b here,
    // which would give it a negative width or rows outside the array.
    if (l <= r && t <= b)
        fill_rectangle(l, t, r, b, fill_colour);
    screen_touch(l, t, r, b);
}

void setcolor(std::int16_t colour)
{
    require_screen();
    draw_colour = colour_index(colour);
}

void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    require_screen();
    draw_line(x1, y1, x2, y2, draw_colour);
    screen_touch(x1, y1, x2, y2);
}

void fillpoly(std::int16_t count, const std::int16_t* points)
{
    require_screen();
    if (count <= 0)
        return;
    int top = points[1], bottom = points[1];
    for (int i = 1; i < count; ++i) {
        top = std::min<int>(top, points[2 * i + 1]);
        bottom = std::max<int>(bottom, points[2 * i + 1]);
    }
    // Vertices and scan lines pass through pixel centres; an edge owns its upper
    // end and not its lower one, so a vertex between two edges counts once.
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        double cy = y;
        for (int i = 0; i < count; ++i) {
            int j = (i + 1) % count;
            double ax = points[2 * i], ay = points[2 * i + 1];
            double bx = points[2 * j], by = points[2 * j + 1];
            // A horizontal edge has ay equal to by and fails both tests, so the division below
            // never meets zero.
            if ((ay <= cy && cy < by) || (by <= cy && cy < ay))
                crossings.push_back(ax + (cy - ay) * (bx - ax) / (by - ay));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up as entry and exit, which is the even-odd rule.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // The small tolerance keeps a pixel centre lying on an edge despite rounding.
            // Crossings at 2.5 and 6.25 fill columns 3 to 6.
            int x1 = static_cast<int>(std::ceil(crossings[k] - 1e-9));
            int x2 = static_cast<int>(std::floor(crossings[k + 1] + 1e-9));
            if (x1 <= x2)
                span(y, x1, x2, fill_colour);
        }
    }
    // Drawn after the fill so the outline stays on top; it also covers the bottom row, where the
    // half-open edge test finds no crossings.
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        draw_line(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], draw_colour);
    }
    int left = points[0], right = points[0];
    for (int i = 1; i < count; ++i) {
        left = std::min<int>(left, points[2 * i]);
        right = std::max<int>(right, points[2 * i]);
    }
    screen_touch(left, top, right, bottom);
}

void putpixel(std::int16_t x, std::int16_t y, std::int16_t colour)
{
    require_screen();
    plot(x, y, colour_index(colour));
    screen_touch(x, y, x, y);
}
