// The Help command: two pages of text over the view.
#pragma once

// The pages' lines and the prompt under them are the language's
// (words/words.h).

// help_pages, then shown emptied so that the caller's repaint draws every
// live cell. Called and returning with the pointer hidden.
void help_command();
// Draws each page over the view and waits, with the pointer shown, until the
// right button is up and then down again, or a key is pressed (Escape
// closes the help at once). The left button is ignored; the
// last press is not waited out. Called and returning with the pointer hidden.
void help_pages();
