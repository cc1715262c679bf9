// The window around the picture: its title and the keys that belong to the
// window rather than to the program's logic (the program reads no keys but
// the shift state). The SDL backend sets the desktop window's title, the
// headless one records it for tests, a browser page shows it beside its
// canvas. Backends push window keys from their own events; the program's
// handler receives them at the poll point, in order, at any time: during a
// run and inside dialogs too, as Alt+Enter works.
#pragma once
#include <cstdint>

// Sets the window's title, UTF-8 text. Kept while no window is open and
// given to the window when it opens.
void window_set_title(const char* utf8);

// Says which dialog or page is open over the view and the keys it takes,
// UTF-8 text, or nullptr once none is: the browser page tells a screen
// reader (its live region) and keeps Tab with the program meanwhile. The
// desktop window shows nothing of it.
void window_say_open(const char* utf8);

// Keys the window handles. New keys are added at the end.
enum WindowKey : std::uint8_t {
    WINDOW_KEY_FASTER = 1,  // "+", keypad "+", "=" (the "+" key without Shift)
    WINDOW_KEY_SLOWER,      // "-", keypad "-"
    WINDOW_KEY_SCREENSHOT,  // F12, Print Screen (not repeated while held)
    // The keys that move through time, edit and show the key page. Letters
    // are taken by the layout's letter, or by the key's place when the
    // layout gives no Latin letter (a Russian layout). Not repeated while
    // held but for STEP, BACK, UNDO and REDO.
    WINDOW_KEY_RUN,           // Space
    WINDOW_KEY_STEP,          // N (and Right arrow, WINDOW_KEY_RIGHT)
    WINDOW_KEY_BACK,          // Backspace (and Left arrow, WINDOW_KEY_LEFT)
    WINDOW_KEY_FIRST,         // Home
    WINDOW_KEY_UNDO,          // Ctrl+Z
    WINDOW_KEY_REDO,          // Ctrl+Y, Ctrl+Shift+Z
    WINDOW_KEY_RANDOM,        // R
    WINDOW_KEY_RANDOM_BOTH,   // Shift+R
    WINDOW_KEY_STOP_SETTLED,  // S
    WINDOW_KEY_KEYS_PAGE,     // F1
    // Editing: a selection, the clipboard and a pattern floating to be placed.
    WINDOW_KEY_COPY,             // Ctrl+C
    WINDOW_KEY_CUT,              // Ctrl+X
    WINDOW_KEY_PASTE,            // Ctrl+V
    WINDOW_KEY_DELETE,           // Delete
    WINDOW_KEY_ESCAPE,           // Escape
    WINDOW_KEY_ROTATE_CLOCKWISE,      // ">"
    WINDOW_KEY_ROTATE_ANTICLOCKWISE,  // "<"
    WINDOW_KEY_FLIP_LEFT_RIGHT,  // F
    WINDOW_KEY_FLIP_TOP_BOTTOM,  // Shift+F
    WINDOW_KEY_LIBRARY,          // L
    WINDOW_KEY_PLOT,             // G: the population plot
    // Moving through a list or a dialog's choices.
    WINDOW_KEY_UP,               // Up arrow
    WINDOW_KEY_DOWN,             // Down arrow
    WINDOW_KEY_PAGE_UP,          // Page Up
    WINDOW_KEY_PAGE_DOWN,        // Page Down
    WINDOW_KEY_ENTER,            // Enter, keypad Enter (not with Alt: full screen)
    // The panel's commands and the race selector from the keyboard.
    WINDOW_KEY_ZOOM,             // M
    WINDOW_KEY_SAVE,             // Ctrl+S
    WINDOW_KEY_LOAD,             // Ctrl+O
    WINDOW_KEY_CLEAR,            // C
    WINDOW_KEY_TURBO,            // T
    WINDOW_KEY_RACE,             // X: the other race
    WINDOW_KEY_HELP,             // H: the help pages
    WINDOW_KEY_EXIT,             // Ctrl+Q, Alt+X
    // The arrows across and the digits, for the dialogs; in the control loop
    // Left and Right are BACK and STEP, and 2 switches two races. Repeated
    // while held but for the digits.
    WINDOW_KEY_LEFT,             // Left arrow
    WINDOW_KEY_RIGHT,            // Right arrow
    WINDOW_KEY_DIGIT_0,          // 0 … 9 in this order, the main row's or the keypad's
    WINDOW_KEY_DIGIT_9 = WINDOW_KEY_DIGIT_0 + 9,
    WINDOW_KEY_OTHER,         // any other key but the modifiers (closes the key page)
};

// For backends: the window key of a letter key ('a' … 'z') pressed with
// these modifiers held (WINDOW_KEY_OTHER for a letter that is none).
WindowKey window_key_of_letter(char letter, bool shift, bool ctrl, bool alt);

// For backends: the window key of a digit key ('0' … '9') pressed with these
// modifiers held (WINDOW_KEY_OTHER with Ctrl or Alt).
WindowKey window_key_of_digit(char digit, bool ctrl, bool alt);

// For backends: whether a key held down is pushed again at each repeat.
bool window_key_repeats(WindowKey key);

// For backends: a window key was pressed (auto-repeat included). Up to 64
// keys wait; more pushed before a poll are dropped.
void window_key_push(WindowKey key);

// The program's handler of window keys (none: keys are dropped).
using WindowKeyHandler = void (*)(WindowKey key);
void window_set_key_handler(WindowKeyHandler handler);

// For backends, at every poll after input has been applied: hands each
// waiting key to the handler, in the order pushed.
void window_keys_deliver();
