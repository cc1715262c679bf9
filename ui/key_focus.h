// The keyboard's place in a dialog's column of buttons: a ring round the
// button the arrow keys have come to. No ring is drawn until an arrow key
// is pressed, so a dialog used with the mouse alone looks as it always has.
#pragma once
#include "platform/window.h"
#include "ui/button.h"
#include "ui/mouse.h"

struct KeyFocus {
    int index = -1;  // the button ringed; -1 before the first arrow key
};

// Moves the ring step buttons on (-1 up, 1 down, wrapping round the count);
// the first move rings the first button (step 1) or the last (step -1).
// Draws the ring in blue and rubs out the last one in white; the caller has
// hidden the pointer.
void key_focus_move(KeyFocus& focus, const Button* buttons, int count, int step);

// Acts on the keys the dialog has taken since the last reading (ui/dialog_keys):
// the arrows move the ring; Escape presses the cancel button, Enter the ringed
// one, a digit the button digit_choice names (-1 for none). Draws the pressed
// button down and returns its index; -1 while none is pressed.
int key_focus_take_keys(KeyFocus& focus, Button* buttons, int count, int cancel,
                        int (*digit_choice)(WindowKey), MouseState& mouse);
