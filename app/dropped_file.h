// A pattern file or a slot file dropped onto the window. The control loop
// takes one while it waits for input; at any other time (a run, a dialog, a
// button held down) a dropped file is refused at once. Whatever becomes of
// a file is told on standard error and in the window's title.
#pragma once
#include <cstdint>
#include <string>

#include "patterns/pattern.h"

// Installs the handler of dropped files (the control loop's set-up).
void dropped_files_start();

// The control loop: true while it waits for input, around its reading of
// the mouse; files dropped at any other time are refused.
void dropped_files_listen(bool listening);

// Whether a file dropped while listening waits to be loaded.
bool dropped_file_waiting();

// Loads the file dropped while listening, if there is one: a pattern goes
// onto an emptied field, centred, its two-state cells in race; a slot file
// replaces field as Load does. True when field was replaced (the caller
// repaints the view); false when nothing was dropped, or when the file could
// not be read (field is then as it was).
bool dropped_file_load(std::uint8_t race);

// A notice with what the pattern's file says of it (its name, comments and
// author) after it, for the title.
std::string with_comments(const char* notice, const Pattern& p);
