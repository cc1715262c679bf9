// The mouse driver: the functions of the DOS mouse interrupt that the program
// uses, with the published behaviour of the hide count and the range.
#pragma once
#include <cstdint>

// The button bits of function 3.
constexpr std::uint16_t BUTTON_LEFT = 1;
constexpr std::uint16_t BUTTON_RIGHT = 2;
constexpr std::uint16_t BUTTON_MIDDLE = 4;

// Function 0, reset: pointer hidden (hide count -1), centred, range the whole
// screen. Answers status -1 (a driver is installed) and 3 buttons.
void mouse_driver_reset(std::int16_t& status, std::int16_t& buttons);
// Function 1: raises the hide count, never above 0; the pointer shows at 0.
void mouse_driver_show();
// Function 2: lowers the hide count; the pointer is hidden below 0.
void mouse_driver_hide();
// Function 3: polls (display_poll), then gives the position inside the range
// and the button bits.
void mouse_driver_read(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons);
// The next function 3 is made in the same instant as the reading before it:
// it polls, but answers the position and buttons as they stand and leaves
// the next reported position for the reading after. Reports reach the
// program one reading at a time; a reading that a machine whose loop
// outran the mouse made before the mouse could move again sees the same.
void mouse_driver_same_instant();
// The input queue's part (platform/input.h): true once after
// mouse_driver_same_instant, and the poll then takes nothing from the queue.
bool mouse_driver_take_same_instant();
// Functions 7 and 8: the range the pointer is kept in, both bounds included
// (given the wrong way round, they are swapped). The pointer moves into it.
void mouse_driver_set_x_range(std::int16_t min, std::int16_t max);
void mouse_driver_set_y_range(std::int16_t min, std::int16_t max);

// For the backends and the input queue.
void mouse_driver_move(int x, int y);           // the device moved to (x, y)
bool mouse_driver_would_move(int x, int y);     // whether that moves the pointer in its range
void mouse_driver_set_buttons(std::uint16_t bits);
std::uint16_t mouse_driver_buttons();
bool mouse_driver_visible();
bool mouse_driver_confined();                   // the range is less than the whole screen
void mouse_driver_pointer(int& x, int& y);      // where the arrow is drawn
// Set when the arrow's picture changed (moved while visible, shown, hidden);
// the backend clears it when it presents.
extern bool mouse_driver_pointer_changed;
// The state before any reset: pointer hidden, whole screen, no buttons.
void mouse_driver_power_on();
