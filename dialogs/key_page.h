// A page of text over the view that stays until a key or a mouse button is
// pressed: the key page.
#pragma once

// Draws lines (count of them, code page 866) in the white box over the view,
// as the help pages are drawn, the prompt after an empty line, and waits, with
// the pointer shown, until a mouse button is pressed or key_pressed() tells
// of a key. A mouse button that closed the page is waited out, so that the
// press does nothing else. Called and returning with the pointer hidden;
// shown is emptied for the caller's repaint, as after the help.
void key_page(const char* const* lines, int count, const char* prompt, bool (*key_pressed)());

// The waiting of a page drawn over the view (the key page's, the plot's),
// called with the pointer hidden and returning with it hidden, shown
// emptied.
void page_wait(bool (*key_pressed)());
