// The remembered settings: the window's size, full screen or not, the scale
// choice and the run's pace, in a small "key = value" file,
// $XDG_CONFIG_HOME/life/life.conf (~/.config/life/life.conf when that is not
// set). The field, the switches and the zoom are never kept.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/pace.h"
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

// After the lines, a width or height the window cannot have (below 640 x 480,
// above WINDOW_SIDE_MOST) is brought to the nearest it can, with a warning.
// Quoted lines are shown with control bytes escaped and cut at 80
// characters.

// The text of a new file for settings, one "key = value" line each.
std::string settings_format(const Settings& settings);

// The text of an existing file brought up to settings: each line of a key
// the program owns gets its value; every other line (comments, blank lines,
// keys the program does not know) stays as it was, where it was; the owned
// keys the text lacks are appended.
std::string settings_rewrite(const std::string& text, const Settings& settings);

// Whether text is UTF-8 throughout.
bool settings_text_is_utf8(const std::string& text);
// text as a warning may quote it: control characters and bytes that are not
// UTF-8 written as \xNN, at most 80 characters of it and "…" after a cut.
std::string quoted_for_terminal(const std::string& text);

// The settings file as it stands.
enum SettingsFileKind : std::uint8_t {
    SETTINGS_MISSING,  // nothing there: a new file may be written
    SETTINGS_TEXT,     // a text file the program can understand and rewrite
    SETTINGS_FOREIGN,  // not a regular file, unreadable, over 64 KB, a NUL byte
                       // or not UTF-8: never parsed, never written
};
struct SettingsFile {
    SettingsFileKind kind = SETTINGS_MISSING;
    std::string text;  // with SETTINGS_TEXT, without a byte-order mark
    bool byte_order_mark = false;  // the text began with one (an editor's), kept on writing
    std::string why;   // with SETTINGS_FOREIGN, for the user: "больше 64 КБ"
};
// Reads the file at path (a link is followed) without ever blocking on a
// FIFO or device.
SettingsFile settings_read_file(const std::string& path);

// Reads the file at path into settings. A missing file changes nothing; a
// foreign one is said to be left as it is (once, on standard error) and
// changes nothing; warnings go to standard error.
void settings_load(const std::string& path, Settings& settings);

// The same without a word: for a look at the language before the program
// speaks.
void settings_peek(const std::string& path, Settings& settings);

// Writes settings to path: the file as it stands then, rewritten
// (settings_rewrite), or a new one (settings_format), replaced whole
// (platform/file_replace.h: a symbolic link stays a link, the mode is kept);
// the folder is created when missing. A foreign file is not written (said
// once), nor one that would grow past the size the program reads (64 KB).
// False, with a message on standard error and the old file untouched, when
// it is not written.
bool settings_save(const std::string& path, const Settings& settings);
