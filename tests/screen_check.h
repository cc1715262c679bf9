// Looks at the headless screen for the pixel tests: snapshots, rectangles and
// the pixels that changed between two pictures.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/screen.h"

struct Rect {
    int left, top, right, bottom;  // both corners included
    bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

struct Snapshot {
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * SCREEN_WIDTH + x]; }
};

inline Snapshot take_snapshot()
{
    Snapshot s;
    s.pixels.resize(sizeof screen_pixels);
    std::memcpy(s.pixels.data(), screen_pixels, sizeof screen_pixels);
    return s;
}

// The first pixel outside the areas that differs from before, as "x,y: a -> b";
// "" when none.
inline std::string changed_outside(const Snapshot& before, std::initializer_list<Rect> areas)
{
    auto in_an_area = [&](int x, int y) {
        for (const Rect& r : areas)
            if (r.holds(x, y))
                return true;
        return false;
    };
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (!in_an_area(x, y) && before.at(x, y) != screen_pixels[y][x])
                return std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(before.at(x, y)) + " -> " +
                       std::to_string(screen_pixels[y][x]);
    return "";
}

inline std::string changed_outside(const Snapshot& before, const Rect& area)
{
    return changed_outside(before, {area});
}

// How many pixels of the rectangle have the colour.
inline int count_colour(const Rect& r, std::uint8_t colour)
{
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (screen_pixels[y][x] == colour)
                ++n;
    return n;
}

// A rectangle that contains every pixel of the colour, and nothing more; left
// greater than right when there is none.
inline Rect bounds_of_colour(std::uint8_t colour)
{
    Rect b{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1};
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screen_pixels[y][x] == colour) {
                b.left = x < b.left ? x : b.left;
                b.right = x > b.right ? x : b.right;
                b.top = y < b.top ? y : b.top;
                b.bottom = y > b.bottom ? y : b.bottom;
            }
    return b;
}
