// The mouse: one small record per user, read from the mouse driver.
#pragma once
#include <cstdint>

#include "platform/mouse_driver.h"  // BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE

struct MouseState {
    std::int16_t x;              // pointer column, screen pixels
    std::int16_t y;              // pointer row, screen pixels
    std::uint8_t left = 0;       // 1 while the button is down
    std::uint8_t right = 0;
    std::uint8_t middle = 0;
};

// Driver function 0: the driver starts afresh, the pointer hidden. Its answer
// (the status and the button count) is not examined.
void mouse_reset(MouseState& m);
// Driver functions 1 and 2: the hide count; the pointer shows when it is 0.
void mouse_show(MouseState& m);
void mouse_hide(MouseState& m);
// Driver function 3: position and the three button flags.
void mouse_read(MouseState& m);
// Driver functions 7 and 8: the pointer is kept inside the rectangle.
void mouse_set_range(MouseState& m, std::int16_t x_min, std::int16_t x_max, std::int16_t y_min,
                     std::int16_t y_max);

// Reads until the button (code BUTTON_LEFT, BUTTON_RIGHT or BUTTON_MIDDLE) is
// up, reading at least once; any other code returns at once without reading.
void wait_release(std::int16_t code);
// Reads once, then again while the pointer is less than d pixels from that
// first reading on both axes and the left button is down.
void wait_leave(std::int16_t d);
// The same, and gives the reading that ended the wait: a stroke paints the
// cells between where the wait began and where it ended.
void wait_leave(std::int16_t d, MouseState& last);
