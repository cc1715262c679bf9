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
    const char* key_page_lines[16];
    const char* key_page_prompt;
};

// The window title's notes about time (UTF-8), each after " — ".
struct TimeWords {
    const char* settled_empty;   // the field on screen is empty
    const char* settled_repeat;  // it repeats: %ld the cycle's first step, %lu the period
    const char* stop_when_settled;  // the S switch is on
};

struct Words {
    const char* code;  // as --lang and the settings file's "lang =" write it: "ru"
    ScreenWords screen;
    TimeWords time;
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
