// The keyboard's place in a dialog's column of buttons: a ring round the
// button the arrow keys have come to. No ring is drawn until an arrow key
// is pressed, so a dialog used with the mouse alone looks as it always has.
#pragma once
#include "ui/button.h"

struct KeyFocus {
    int index = -1;  // the button ringed; -1 before the first arrow key
};

// Moves the ring step buttons on (-1 up, 1 down, wrapping round the count);
// the first move rings the first button (step 1) or the last (step -1).
// Draws the ring in blue and rubs out the last one in white; the caller has
// hidden the pointer.
void key_focus_move(KeyFocus& focus, const Button* buttons, int count, int step);
