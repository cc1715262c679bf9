// The subcommands of life-slot. Each takes the whole argv, its own arguments
// starting at argv[2], and returns the exit status.
#pragma once
#include <string>
#include <vector>

#include "dialogs/population_plot.h"
#include "life/census.h"

int command_import(int argc, char** argv);
int command_export(int argc, char** argv);
int command_run(int argc, char** argv);
int command_show(int argc, char** argv);
int command_picture(int argc, char** argv);
int command_census(int argc, char** argv);
int command_library(int argc, char** argv);

// Writes text to the file at path through a new file beside it renamed over
// it, so that a failed write leaves an old file whole; "-" is standard
// output. False, with a message, on failure.
bool write_text_output(const char* path, const std::string& text);

// Writes the side x side square of screen memory whose top-left pixel is
// (left, top) as an indexed PNG of the screen's colours, replaced whole.
ReplaceResult write_screen_square(const char* path, int left, int top, int side);

// Writes the population plot of a run's samples (steps rising, the last one
// the generation the run ended on, whose census is last) as an indexed PNG
// of the plot's box. False, with a message, on failure.
bool write_population_plot(const char* path, const std::vector<PopulationSample>& samples, bool two_races,
                           long long last, const Census& end);
