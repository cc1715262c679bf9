// The subcommands of life-slot. Each takes the whole argv, its own arguments
// starting at argv[2], and returns the exit status.
#pragma once
#include <string>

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
