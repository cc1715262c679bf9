// The remembered settings: the window's size, full screen or not, the scale
// choice and the run's pace, in a small "key = value" file,
// $XDG_CONFIG_HOME/life/life.conf (~/.config/life/life.conf when that is not
// set). The field, the switches and the zoom are never kept.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/pace.h"
#include "platform/display.h"
#include "words/words.h"

struct Settings {
    WindowSettings window;
    std::uint32_t pace = PACE_DEFAULT;
    Language language = LANGUAGE_RU;
};

constexpr int LARGEST_SCALE = 16;

// The scale choice as a user writes it: "auto" (SCALE_WHOLE), "fit"
// (SCALE_FIT) or a whole number 1..16. False for anything else.
bool scale_of_text(const char* text, int& scale);
std::string scale_text(int scale);

// The pace as a user writes it: "max" or a whole number 1..PACE_HIGHEST.
bool pace_of_text(const char* text, std::uint32_t& out);

// The folder the user's data is kept in: $XDG_DATA_HOME/life (absolute) or
// ~/.local/share/life; "" when neither is set.
std::string user_data_folder();

// The settings file's path; "" when neither XDG_CONFIG_HOME (absolute) nor
// HOME is set.
std::string settings_path();

// Applies the lines of text to settings. Blank lines and lines starting
// with '#' are skipped; a line that cannot be understood (no '=', an unknown
// key, a bad value) is ignored with one warning on warnings naming
// file_name and the line.
void settings_parse(const std::string& text, Settings& settings, const char* file_name,
                    std::FILE* warnings);

// The file's text for settings, one "key = value" line each.
std::string settings_format(const Settings& settings);

// Reads the file at path into settings (a missing file changes nothing;
// warnings go to standard error).
void settings_load(const std::string& path, Settings& settings);

// The same without a word: for a look at the language before the program
// speaks.
void settings_peek(const std::string& path, Settings& settings);

// Writes settings to path atomically: a new file beside it, flushed to the
// disk, renamed over the old one; the folder is created when missing. False,
// with a warning on standard error and the old file untouched, when that fails.
bool settings_save(const std::string& path, const Settings& settings);
