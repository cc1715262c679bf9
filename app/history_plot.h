// The population plot of the generations the history holds (G), drawn over
// the view: the page the control loop shows, and the plot a run keeps up to
// date while it goes on underneath.
#pragma once

struct BitField;

// Draws the plot over the view: the red and green cells (and their sum
// with two races on) of every generation the history holds, the
// generation on screen marked and its settled note, if it is the
// history's. in_bits: the run's planes, as the timeline takes them (null
// outside a run). Without a history the plot has the field on screen
// alone.
void draw_history_plot(const BitField* in_bits);
