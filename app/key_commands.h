// What the window's own keys do (platform/window.h): "+" and "-" move the
// pace, F12 and Print Screen take a screenshot; they work at any time. The
// time keys go to app/time_keys.h.
#pragma once
#include <ctime>

#include "platform/window.h"

// The handler start-up gives the window.
void run_key_command(WindowKey key);

// Writes the screenshot (platform/screenshot.h) and says so, or why not, in
// the title and on standard error. True when it was written.
bool take_screenshot();
// The same, named for the time taken.
bool take_screenshot_at(std::time_t taken);
