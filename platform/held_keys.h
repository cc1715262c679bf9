// The modifier keys a backend sees held, one bit each, and the shift state
// they make: Ctrl stays held while either Ctrl key is down, and so on.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

enum : unsigned { KEY_RSHIFT = 1, KEY_LSHIFT = 2, KEY_LCTRL = 4, KEY_RCTRL = 8, KEY_LALT = 16, KEY_RALT = 32 };

// The shift bits (platform/keyboard.h) of the held keys.
inline std::uint16_t shift_bits(unsigned keys)
{
    std::uint16_t bits = 0;
    if (keys & KEY_RSHIFT) bits |= SHIFT_RIGHT;
    if (keys & KEY_LSHIFT) bits |= SHIFT_LEFT;
    if (keys & (KEY_LCTRL | KEY_RCTRL)) bits |= SHIFT_CTRL;
    if (keys & (KEY_LALT | KEY_RALT)) bits |= SHIFT_ALT;
    return bits;
}
