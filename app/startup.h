// Start-up and shutdown around the control loop.
#pragma once

// Gives every global its starting value, empties field and shown, opens the
// screen and paints it light grey.
void start_up();
// Closes the screen.
void shut_down();
