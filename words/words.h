// Every word the program shows, one table per language: the screen's labels,
// titles and help pages (code page 866, drawn in the program's font) and the
// texts of the window's title and standard error (UTF-8). The program speaks
// one language from its first message to its last; another language is one
// more table and one more row of LANGUAGES.
#pragma once
#include <cstdint>

enum Language : std::uint8_t {
    LANGUAGE_RU,  // the default
    LANGUAGE_EN,
    LANGUAGE_COUNT,
};

// The key page's lines: the box holds them and, a line below, its prompt.
constexpr int KEY_PAGE_LINES = 22;

// What is drawn on the screen, in code page 866. Every label fits a button's
// face (at most 14 characters); every help line is 48 characters long but
// line 7, 41 long, whose first byte is a tab drawn as glyph 9.
struct ScreenWords {
    // The control panel's nine buttons.
    const char* run;
    const char* zoom;
    const char* save;
    const char* load;
    const char* clear;
    const char* help;
    const char* exit;
    const char* two_races;
    const char* turbo;
    // The slot dialogs: ten slot labels of one length, so that the numbers
    // line up, and cancel.
    const char* slot_labels[10];
    const char* slot_cancel;
    // The zoom dialog's last button, six characters like the four above it.
    const char* zoom_cancel;
    // The title strip while two-race mode is on.
    const char* two_races_title;
    // The help pages: lines 0..15 the first page, 16..31 the second.
    const char* help_lines[32];
    const char* help_prompt;
    // The key page (F1): lines of at most 48 characters, the prompt below.
    const char* key_page_lines[KEY_PAGE_LINES];
    const char* key_page_prompt;
};

// The window title's notes about time (UTF-8), each after " — ".
struct TimeWords {
    const char* settled_empty;   // the field on screen is empty
    const char* settled_repeat;  // it repeats: %ld the cycle's first step, %lu the period
    const char* stop_when_settled;  // the S switch is on
};

// The window's title and the program's messages on standard error, UTF-8.
// A field whose name ends in a printf conversion's purpose is a format: the
// conversions of every language are the same, in the same order.
struct MessageWords {
    // The window's title: "Жизнь — шаг %ld — <population> — <pace>".
    const char* program_name;
    const char* title_format;              // %s program, %ld step, %s population, %s pace
    const char* population_format;         // %ld live cells
    const char* population_races_format;   // %ld live, %ld red, %ld green
    const char* population_others_format;  // %ld cells of neither race, after the above
    const char* pace_unlimited;
    const char* pace_format;               // %u generations a second
    // The slot commands' failures. The field's number is its button's.
    const char* slot_folder_in_place;      // %s file name
    const char* slot_not_regular;          // %s file name
    const char* slot_missing;              // %s file name
    const char* slot_no_folder;            // %s folder
    const char* slot_not_saved;            // %d field, %s why
    const char* slot_not_loaded;           // %d field, %s why
    const char* slot_saved_not_on_disk;    // %d field, %s why
    const char* slot_short;                // %d field, %s file name, %ld bytes
    // A dropped pattern file.
    const char* drop_loaded;               // %s file name
    const char* drop_loaded_but;           // %s file name, %s what it asks that is not done
    const char* drop_not_loaded;           // %s file name, %s why
    const char* drop_while_busy;
    const char* drop_one_at_a_time;
    const char* drop_malformed;            // %d line, %d column
    const char* drop_too_large;
    const char* drop_not_a_pattern;
    const char* drop_empty;
    const char* drop_file_too_large;
    const char* drop_directory;
    const char* drop_not_regular;
    // The screenshot key.
    const char* screenshot_notice;         // %s file name
    const char* screenshot_written;        // %s path
    const char* screenshot_failed;         // %s file name, %s why
    const char* screenshot_failed_at;      // %s path, %s why
    // The slots' folder.
    const char* no_user_folder;
    const char* folder_unusable;           // %s folder, %s why
    // The settings file.
    const char* settings_heading;          // the comment line at its top
    const char* settings_line_skipped;     // %s file, %d line, %s the line
    const char* settings_side_smaller;     // %s file, %s key, %d its value, %d the value taken
    const char* settings_side_larger;      // %s file, %s key, %d its value, %d the value taken
    const char* settings_not_a_file;       // %s path, %s why
    const char* settings_why_not_regular;
    const char* settings_why_unreadable;   // %s why
    const char* settings_why_too_large;
    const char* settings_why_nul;
    const char* settings_why_not_utf8;
    const char* settings_not_regular;      // %s path
    const char* settings_would_grow;  // %s the path
    const char* settings_not_saved;        // %s path, %s why
    const char* settings_not_on_disk;      // %s path, %s why
    // No window could be opened.
    const char* no_window;                 // %s why, %s what to look at
    const char* no_window_reason_unknown;
    const char* display_not_answering;     // %s the DISPLAY variable
    const char* display_not_set;
    const char* driver_shows_no_windows;   // %s the driver
    // A scale asked for that does not fit the desktop.
    const char* scale_does_not_fit;        // %d scale, %d x %d desktop, %d scale taken
    // What is open over the view and the keys it takes, for a screen reader
    // of the page (platform/window.h, window_say_open).
    const char* open_zoom;
    const char* open_origin;
    const char* open_save;
    const char* open_load;
    const char* open_help;                 // %d the page, 1 or 2
    const char* open_keys;
    const char* open_plot;
};

// The reasons a file operation fails, lower case, without a full stop.
struct ErrorWords {
    const char* no_space;
    const char* quota;
    const char* no_permission;
    const char* read_only;
    const char* is_folder;
    const char* no_such_file;
    const char* not_a_folder;
    const char* name_too_long;
    const char* too_many_links;
    const char* input_output;
    const char* exists;
    const char* too_many_open;
    const char* no_memory;
    const char* file_too_large;
    const char* busy;
    const char* not_regular;
    const char* other_format;  // %d errno
};

// life's command line: the usage and what is wrong with a bad one.
struct OptionWords {
    const char* usage_format;      // %s program; the lines above the options
    const char* value_folder;      // the name of --dir's value
    const char* help_pace;         // each option's text; "\n" starts an indented line
    const char* help_full_screen;
    const char* help_window;
    const char* help_scale;
    const char* help_dir;
    const char* help_user_dir;
    const char* help_lang;
    const char* help_help;
    const char* help_version;
    const char* bad_pace;          // %u the highest pace
    const char* bad_scale;         // %d the largest scale
    const char* bad_dir;
    const char* bad_lang;
    const char* stray_argument;    // %s the argument
    const char* unknown_option;    // %.*s the option
    const char* value_missing;     // %s option, %s its value's name
    const char* bad_value;         // %s option, %s value, %s why
    const char* takes_no_value;    // %s option
};

// The pattern readers' reasons for refusing a file.
struct PatternWords {
    const char* end_of_file;
    const char* end_of_line;
    const char* byte_format;  // %02X byte
    const char* char_format;  // %c the character, quoted
    const char* too_large;  // %lld x %lld cells, %d x %d the field
    const char* file_too_large;  // %d x %d the field, %lld bytes
    const char* binary;  // %02X byte, %lld offset, %d slot file size, %lld size
    const char* empty;
    const char* gzip_too_large;  // %zu megabytes
    const char* gzip_damaged;
    const char* gzip_damaged_because;  // %s the decoder's words
    const char* gzip_in_gzip;
    const char* no_format;  // %s what was found
    const char* cannot_open;  // %s why
    const char* cannot_read;  // %s why
    const char* directory;
    const char* not_regular;
    const char* x_coordinate;
    const char* y_coordinate;
    const char* block_x;
    const char* block_y;
    const char* expected_number;  // %s which number, %s what was found
    const char* number_too_large;  // %s which number
    const char* expected_line_end;  // %s what was found
    const char* expected_105_cell;  // %s what was found
    const char* expected_plaintext_cell;  // %s what was found
    const char* expected_header_number;  // %s key, %s what was found
    const char* header_number_too_large;  // %s key
    const char* expected_equals;  // %s what was found
    const char* expected_comma;  // %s what was found
    const char* header_lacks;  // %s key
    const char* expected_state_letter;  // %c prefix, %s what was found
    const char* unknown_state;  // %c%c the letters, %d the state
    const char* count_before_end;  // %lld the count
    const char* zero_count;
    const char* count_too_large;
    const char* expected_rle_cell;  // %s what was found
    // Macrocell and MCell.
    const char* leaf_too_large;
    const char* expected_leaf_cell;  // %s what was found
    const char* expected_node;  // %s what was found
    const char* node_level;
    const char* node_state;
    const char* node_child;
    const char* bad_node_level;  // %lld the level
    const char* bad_node_child;  // %lld the child, %d the level it should have
    const char* expected_node_end;  // %s what was found
    const char* leaf_in_multi_state;
    const char* expected_mcell_cell;  // %s what was found
    const char* expected_mcell_letter;  // %s what was found
    const char* mcell_state_too_large;  // %d the state
    // What an imported file asks for that the program does not do; the
    // parts are joined by "; " into one line.
    const char* warn_rule;           // %s the rule of a two-state file
    const char* warn_rule_of_states; // %s the rule of a file of more states
    const char* warn_torus;          // %ld x %ld the file's torus
    const char* warn_grid;           // %s the file's grid as it writes it
    const char* warn_grid_shape;  // %s the shape (shape_...), %s the grid as written
    const char* shape_plane_endless;
    const char* shape_tube_rows;  // %ld rows round
    const char* shape_tube_columns;  // %ld columns round
    const char* shape_plane;  // %ld x %ld
    const char* shape_strip_rows;  // %ld rows
    const char* shape_strip_columns;  // %ld columns
    const char* shape_klein;  // %ld x %ld
    const char* shape_cross;  // %ld x %ld
    const char* shape_sphere;  // %ld x %ld
    const char* warn_dying;  // %ld cells, %d the highest state
    const char* warn_past_header;  // %d x, %d y of the header, %d x %d the pattern
    const char* warn_no_end;
    const char* warn_beyond_two;     // %ld cells of states beyond 2
};

// The population plot (G, and life-slot run --plot), code page 866.
struct PlotWords {
    const char* title;
    const char* red;
    const char* green;
    const char* both;            // the sum of the two, drawn when two races are on
    const char* cells_axis;      // over the numbers of cells
    const char* step_axis;       // under the step counts
    const char* settled_empty;   // the field on screen is empty
    const char* settled_repeat;  // %ld the cycle's first step, %lu the period
};

// Editing: the title's notices (UTF-8) and the library page (code page 866).
struct EditWords {
    const char* copied;          // %d x %d the pattern's box
    const char* cut;             // %d x %d the pattern's box
    const char* nothing_to_paste;
    const char* not_pasted;      // %s why
    const char* floating;        // %d x %d the pattern's box
    const char* library_title;   // code page 866, like the two below
    const char* library_page;    // %d page, %d pages
    const char* library_prompt;  // how to choose, one line of at most 48
    const char* library_kinds[5];  // still life, oscillator, spaceship, gun, methuselah
    const char* library_note;    // %d x %d the pattern's box, %ld its cells
};

struct Words {
    const char* code;  // as --lang and the settings file's "lang =" write it: "ru"
    ScreenWords screen;
    TimeWords time;
    MessageWords say;
    ErrorWords errors;
    OptionWords options;
    PatternWords patterns;
    PlotWords plot;
    EditWords edit;
};

extern const Words words_ru;
extern const Words words_en;

// The table of each language, indexed by Language.
extern const Words* const LANGUAGES[LANGUAGE_COUNT];

// The language the program speaks now; Russian until language_set.
Language language();
void language_set(Language language);

// The words of the language the program speaks now.
const Words& words();

// A language by its code ("ru", "en"); false for any other text.
bool language_of_text(const char* text, Language& out);
// The code of a language ("ru").
const char* language_text(Language language);
