// The Help command: two pages of text over the view.
#pragma once

// 32 code page 866 lines, 0..15 the first page, 16..31 the second.
extern const char* const help_lines[32];
// Drawn under each page.
extern const char* const help_prompt;

// help_pages, then shown emptied so that the caller's repaint draws every
// live cell. Called and returning with the pointer hidden.
void help_command();
// Draws each page over the view and waits, with the pointer shown, until the
// right button is up and then down again. The left button is ignored; the
// last press is not waited out. Called and returning with the pointer hidden.
void help_pages();
