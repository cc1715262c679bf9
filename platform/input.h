// The input queue between a backend and the services the program reads.
// A backend pushes what happened, in order; display_poll applies it.
#pragma once
#include <cstdint>

#include "platform/mouse_driver.h"  // the button bits BUTTON_LEFT, _RIGHT, _MIDDLE

// The pointer moved to (x, y) in screen pixels (may lie off the screen).
void input_motion(int x, int y);
// A mouse button (one of the bits above) went down or up.
void input_button(std::uint16_t bit, bool down);
// The shift bits (platform/keyboard.h) held from now on.
void input_shift(std::uint16_t bits);

// Applies queued events in order to the mouse driver and the shift state.
// It stops before a button event for a button whose state this call has
// already changed, leaving it for the next call: so every press and every
// release, however short, is seen by at least one reading. True when
// anything was applied.
bool input_apply();

// True while events wait in the queue.
bool input_pending();

// Empties the queue and lets go of every button and shift key.
void input_reset();

// The shift bits applied so far.
std::uint16_t input_shift_bits();
