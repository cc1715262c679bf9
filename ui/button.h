// Push buttons: 125 x 23 pixel bevelled rectangles with a one-line label.
#pragma once
#include <cstdint>

struct Button {
    std::int16_t x;              // left edge
    std::int16_t y;              // top edge
    char* text;                  // the button's own copy of its label
    std::int16_t face_colour;    // 7
    std::int16_t shadow_colour;  // 1
    std::int16_t light_colour;   // 11
    std::int16_t state;          // 0 raised, 1 pressed
};

// Copies the label and draws the button raised.
void button_create(Button& button, const char* label, std::int16_t x, std::int16_t y);
void button_draw_up(Button& button);
void button_draw_down(Button& button);
// Presses the button (and draws it pressed) when (px, py) lies on it, edges
// included; raises a pressed button the point has left. Returns the state.
std::int16_t button_track(Button& button, std::int16_t px, std::int16_t py);
// Releases the label copy; the picture stays.
void button_destroy(Button& button);
