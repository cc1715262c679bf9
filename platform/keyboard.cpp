// The shift state, read at a poll point.
#include "platform/keyboard.h"

#include "platform/display.h"
#include "platform/input.h"

std::uint16_t keyboard_shift_state()
{
    display_poll();
    return input_shift_bits();
}

std::uint16_t keyboard_shift_as_read() { return input_shift_bits(); }
