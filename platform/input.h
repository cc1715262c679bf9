// The input queue between a backend and the services the program reads.
// Every backend (the desktop window, the browser page, the scripted
// headless platform) pushes what the window system reported, in the order
// it happened; each poll (display_poll, platform/display.h) takes the next
// reading from it with input_apply.
//
// The contract, the same for every backend:
// - Every reported position is kept and seen, in order: a poll answers with
//   at most one new position, so the program's loop applies its own rules
//   (the pitch test, the release test, the stop press) to each reported
//   position, as a loop that outran the mouse would. No position is made up
//   between two reports.
// - A position directly followed by button changes is where they happened:
//   the poll that takes it takes them too (a press at a new place is one
//   reading).
// - Button changes are kept in order and never merged: every press and
//   every release, however short, is seen by at least one reading.
// - Bounded in time: a poll never answers with a position pushed more than
//   INPUT_MAX_AGE_MS before it while a later one waits behind it; such older
//   positions, with no button change after them, are dropped. So a press
//   behind a stream of moves is seen within about a display frame.
// - Bounded in size: pushed while no one polls, the oldest positions with
//   another position after them give way; the last position and every
//   button change stay.
// Pushing never blocks and never reads the clock of another backend: the
// time of an event is clock_ms() (platform/clock.h) when it is pushed.
#pragma once
#include <cstdint>

#include "platform/mouse_driver.h"  // the button bits BUTTON_LEFT, _RIGHT, _MIDDLE

// How old a position may be when a poll answers with it while a newer one
// waits: one display frame at 60 Hz.
constexpr std::uint32_t INPUT_MAX_AGE_MS = 16;

// The pointer moved to (x, y) in screen pixels (may lie off the screen).
void input_motion(int x, int y);
// A mouse button (one of the bits above) went down or up, where the pointer
// is (after the motions pushed before it).
void input_button(std::uint16_t bit, bool down);
// The shift bits (platform/keyboard.h) held from now on.
void input_shift(std::uint16_t bits);

// Takes the next reading: applies queued events in order to the mouse
// driver and the shift state, up to the next change of the pointer's place
// or of the buttons (as above). True when the poll is answered: something
// was applied, or the reading is answered again as it stands
// (mouse_driver_same_instant). A backend waits for input only when it is
// false.
bool input_apply();

// True while events wait in the queue.
bool input_pending();

// Events waiting (for tests of the bound).
unsigned input_queued();

// Empties the queue and lets go of every button and shift key.
void input_reset();

// The shift bits applied so far.
std::uint16_t input_shift_bits();
