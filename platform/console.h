// The text console: characters written from a cursor cell straight onto the
// graphics screen, 8 x 16 pixels a cell (80 x 30 cells), as the BIOS writes
// text in graphics mode. Each cell is painted black with its glyph in white,
// so the text reads on any background. Everything written is also written to
// the process's standard output, so that a script can read it.
#pragma once

// Moves the cursor to the character cell (column, row), counted from 1, 1 at
// the top left of the screen.
void console_goto(int column, int row);

// Writes the bytes of text (code page 866) from the cursor, advancing it.
// No line break is added.
void console_write(const char* text);

// Ends the line on standard output alone, so that what follows there starts
// on a line of its own; the screen and the cursor are left as they are.
void console_end_output_line();
