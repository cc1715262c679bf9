// Start-up and shutdown around the control loop.
#pragma once

// Gives every global its starting value, empties field and shown, opens the
// screen and paints it light grey.
void start_up();
// Closes the screen.
void shut_down();

// What the window's title shows of the program's state: the step count the
// view shows, the pace and the time notes; start-up gives the title this
// source (window_title_reset).
struct TitleFacts;
void gather_title_facts(TitleFacts& facts);
