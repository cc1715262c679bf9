// The mouse record and the two waiting procedures, over the mouse driver.
#include "ui/mouse.h"

#include "platform/mouse_driver.h"

void mouse_reset(MouseState&)
{
    std::int16_t status = 0, buttons = 0;
    mouse_driver_reset(status, buttons);
}
void mouse_show(MouseState&) { mouse_driver_show(); }
void mouse_hide(MouseState&) { mouse_driver_hide(); }

void mouse_read(MouseState& m)
{
    std::uint16_t buttons = 0;
    mouse_driver_read(m.x, m.y, buttons);
    m.left = (buttons & BUTTON_LEFT) ? 1 : 0;
    m.right = (buttons & BUTTON_RIGHT) ? 1 : 0;
    m.middle = (buttons & BUTTON_MIDDLE) ? 1 : 0;
}

void mouse_set_range(MouseState&, std::int16_t x_min, std::int16_t x_max, std::int16_t y_min,
                     std::int16_t y_max)
{
    mouse_driver_set_x_range(x_min, x_max);
    mouse_driver_set_y_range(y_min, y_max);
}

void wait_release(std::int16_t code)
{
    MouseState m;
    switch (code) {
    case BUTTON_LEFT:
        do
            mouse_read(m);
        while (m.left == 1);
        break;
    case BUTTON_RIGHT:
        do
            mouse_read(m);
        while (m.right == 1);
        break;
    case BUTTON_MIDDLE:
        do
            mouse_read(m);
        while (m.middle == 1);
        break;
    default:
        break;
    }
}

// Called right after the reading that edited a cell, and followed by the
// loop's next reading: on a machine whose loop outran the mouse both saw
// the pointer where the reading next to them did. Positions reach the
// program one reading each, so the wait starts from the edit's position and
// leaves the one it ends on to the loop: a stroke paints a cell every pitch.
void wait_leave(std::int16_t d)
{
    MouseState m;
    wait_leave(d, m);
}

void wait_leave(std::int16_t d, MouseState& m)
{
    mouse_driver_same_instant();
    mouse_read(m);
    std::int16_t x0 = m.x, y0 = m.y;
    while (x0 - d < m.x && m.x < x0 + d && y0 - d < m.y && m.y < y0 + d && m.left == 1)
        mouse_read(m);
    mouse_driver_same_instant();
}
