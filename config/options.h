// The command line: a table of options, read into one record before
// anything starts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/pace.h"
#include "config/settings.h"
#include "words/words.h"

// What the command line asks for. Each option's default is the program's
// behaviour without it.
struct Options {
    std::uint32_t pace = PACE_DEFAULT;  // run mode's pace (PACE_MAX: no limit)
    bool pace_given = false;
    int full_screen = -1;               // --fullscreen 1, --window 0, neither -1
    int scale = SCALE_WHOLE;            // --scale (platform/display.h)
    bool scale_given = false;
    const char* dir = nullptr;          // --dir: the folder of the slots; nullptr: the
                                        // current folder
    bool user_dir = false;              // --user-dir: the user's data folder instead
    Language language = LANGUAGE_RU;    // --lang: the interface's language
    bool language_given = false;
};

// The command line over the remembered settings: what it gives wins.
void options_apply(const Options& options, Settings& settings);

enum OptionsOutcome {
    OPTIONS_START,  // start the program with the options read
    OPTIONS_DONE,   // --help or --version answered: end with status 0
    OPTIONS_BAD,    // a bad command line: end with status 2, nothing started
};

// Reads argv[1] .. argv[argc - 1] into options. An option's value follows it
// as the next argument or after "=" ("--pace 30", "--pace=30"). --help
// writes the usage to out, --version the program's name and version. The
// first unknown option, missing or bad value or stray argument writes one
// line saying what is wrong, then the usage, to err.
OptionsOutcome options_read(int argc, const char* const* argv, Options& options, std::FILE* out,
                            std::FILE* err);

// The language the program speaks from its first word on: the last good
// --lang of the command line, else the settings file's "lang =", else
// Russian. Read before the options, so that even a bad one is told in it.
Language starting_language(int argc, const char* const* argv, const std::string& settings_file);

// The exit status for an outcome other than OPTIONS_START.
int options_exit_status(OptionsOutcome outcome);
