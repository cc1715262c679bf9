// The control panel and the loop that reads the mouse and runs the commands.
#pragma once

// Lays out the screen, then polls until the Exit command; returns with the
// pointer hidden and every button released.
void control_loop();
