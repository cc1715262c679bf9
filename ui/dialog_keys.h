// The keys of a dialog or a page over the view. While one is open the key
// handler hands its keys here instead of acting on them; the dialog takes
// them at its readings, in order, beside the mouse.
#pragma once
#include "platform/window.h"

// A dialog begins and ends listening; keys waiting from before are dropped.
void dialog_keys_open();
void dialog_keys_close();
bool dialog_keys_are_open();

// For the key handler while a dialog listens. Up to 16 keys wait; more
// pushed before the dialog takes them are dropped.
void dialog_key_push(WindowKey key);

// The next key waiting, or 0 (no key).
WindowKey dialog_key_take();

// The slot or choice a digit key names: 1 … 9 the first nine, 0 the tenth
// (index 0 … 9); -1 for any other key.
int dialog_key_digit_index(WindowKey key);
