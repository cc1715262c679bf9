// The graphics operations: a 640 x 480, 16-colour screen drawn with filled
// bars, lines, single pixels and filled polygons. Coordinates are pixels,
// origin top left, y downwards; colours are palette indices 0..15.
// Anything that falls outside the screen is dropped.
#pragma once
#include <cstdint>

constexpr std::int16_t DETECT = 0;      // graphdriver: detect the adapter
constexpr std::int16_t VGA = 9;         // the adapter detected
constexpr std::int16_t VGAHI = 2;       // its 640 x 480, 16-colour mode
constexpr std::int16_t SOLID_FILL = 1;  // the only fill pattern the program uses

// Opens the screen (the desktop window): full-screen viewport, default palette,
// solid one-pixel lines, drawing colour 15, solid fill in 15. Sets *graphdriver
// to VGA and *graphmode to VGAHI. path names where the driver would be found and
// is not needed. When no display can be opened, nothing is set up, and the first
// drawing operation ends the program with the graphics error message and status 255.
void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* path);

// Closes the screen: the desktop is as before initgraph.
void closegraph();

// The colour every later bar and fillpoly fills with (pattern is SOLID_FILL).
void setfillstyle(std::int16_t pattern, std::int16_t colour);

// Fills the rectangle, both corners included, no outline. The corners may be
// given in either order.
void bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);

// The colour of later lines and polygon outlines.
void setcolor(std::int16_t colour);

// A one-pixel line in the drawing colour, both end points drawn.
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// points holds count (x, y) pairs. The polygon is closed from the last point
// back to the first, filled with the fill colour (a pixel is inside when its
// centre is, by the even-odd rule) and then outlined in the drawing colour.
void fillpoly(std::int16_t count, const std::int16_t* points);

// Sets one pixel.
void putpixel(std::int16_t x, std::int16_t y, std::int16_t colour);
