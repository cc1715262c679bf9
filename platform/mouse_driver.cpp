// The mouse driver's state: position, buttons, hide count and range.
#include "platform/mouse_driver.h"

#include "platform/display.h"
#include "platform/screen.h"

namespace {
// Keeps the mouse driver's state in variables shared by the functions below. The device position
// is stored as reported, and place_pointer derives the pointer from it by clamping to the current
// range, after a move, a reset or a change of range. Changes to what a visible pointer shows raise
// mouse_driver_pointer_changed, which nothing here lowers.
int device_x = SCREEN_WIDTH / 2, device_y = SCREEN_HEIGHT / 2;  // where the device says
int pointer_x = SCREEN_WIDTH / 2, pointer_y = SCREEN_HEIGHT / 2;  // kept inside the range
std::uint16_t button_bits = 0;
// The pointer shows only at 0; each hide takes one off, so two hides need two shows.
int hide_count = -1;
bool same_instant = false;  // the next poll answers the reading as it stands
int x_min = 0, x_max = SCREEN_WIDTH - 1, y_min = 0, y_max = SCREEN_HEIGHT - 1;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void place_pointer()
{
    // Clamping starts from the device position, not the old pointer: with the device at 600 and a
    // maximum of 300 the pointer is at 300, and widening the range to 639 brings it back to 600.
    int x = clamp(device_x, x_min, x_max);
    int y = clamp(device_y, y_min, y_max);
    if (x != pointer_x || y != pointer_y) {
        pointer_x = x;
        pointer_y = y;
        if (hide_count == 0)
            mouse_driver_pointer_changed = true;
    }
}
}  // namespace

bool mouse_driver_pointer_changed = false;

void mouse_driver_power_on()
{
    device_x = pointer_x = SCREEN_WIDTH / 2;
    device_y = pointer_y = SCREEN_HEIGHT / 2;
    button_bits = 0;
    hide_count = -1;
    x_min = 0, x_max = SCREEN_WIDTH - 1, y_min = 0, y_max = SCREEN_HEIGHT - 1;
    mouse_driver_pointer_changed = true;
}

void mouse_driver_reset(std::int16_t& status, std::int16_t& buttons)
{
    // Tested before the count is overwritten, because place_pointer below then sees a hidden
    // pointer and raises no flag.
    if (hide_count == 0)
        mouse_driver_pointer_changed = true;
    hide_count = -1;
    x_min = 0, x_max = SCREEN_WIDTH - 1, y_min = 0, y_max = SCREEN_HEIGHT - 1;
    device_x = SCREEN_WIDTH / 2;
    device_y = SCREEN_HEIGHT / 2;
    place_pointer();
    status = -1;
    buttons = 3;
}

void mouse_driver_show()
{
    // Showing a visible pointer changes nothing, so the count never rises above 0.
    if (hide_count < 0 && ++hide_count == 0)
        mouse_driver_pointer_changed = true;
}

void mouse_driver_hide()
{
    if (hide_count-- == 0)
        mouse_driver_pointer_changed = true;
}

void mouse_driver_read(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons)
{
    // The poll may move the pointer or change the buttons, so it comes before the copies.
    display_poll();
    x = static_cast<std::int16_t>(pointer_x);
    y = static_cast<std::int16_t>(pointer_y);
    buttons = button_bits;
}

void mouse_driver_same_instant() { same_instant = true; }

bool mouse_driver_take_same_instant()
{
    const bool asked = same_instant;
    // Taking the request clears it, so one request answers one poll.
    same_instant = false;
    return asked;
}

void mouse_driver_set_x_range(std::int16_t min, std::int16_t max)
{
    // The ends may come in either order: 500 and 100 give 100..500.
    x_min = min < max ? min : max;
    x_max = min < max ? max : min;
    place_pointer();
}

void mouse_driver_set_y_range(std::int16_t min, std::int16_t max)
{
    y_min = min < max ? min : max;
    y_max = min < max ? max : min;
    place_pointer();
}

void mouse_driver_move(int x, int y)
{
    device_x = x;
    device_y = y;
    place_pointer();
}

bool mouse_driver_would_move(int x, int y)
{
    // Compares clamped places, so a report further beyond an edge where the pointer already rests
    // is no move.
    return clamp(x, x_min, x_max) != pointer_x || clamp(y, y_min, y_max) != pointer_y;
}

void mouse_driver_set_buttons(std::uint16_t bits) { button_bits = bits; }
std::uint16_t mouse_driver_buttons() { return button_bits; }
bool mouse_driver_visible() { return hide_count == 0; }

bool mouse_driver_confined()
{
    return x_min > 0 || x_max < SCREEN_WIDTH - 1 || y_min > 0 || y_max < SCREEN_HEIGHT - 1;
}

void mouse_driver_pointer(int& x, int& y)
{
    x = pointer_x;
    y = pointer_y;
}
