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

// Keys the window handles. New keys are added at the end.
enum WindowKey : std::uint8_t {
    WINDOW_KEY_FASTER = 1,  // "+", keypad "+", "=" (the "+" key without Shift)
    WINDOW_KEY_SLOWER,      // "-", keypad "-"
    WINDOW_KEY_SCREENSHOT,  // F12, Print Screen (not repeated while held)
};

// For backends: a window key was pressed (auto-repeat included). Up to 64
// keys wait; more pushed before a poll are dropped.
void window_key_push(WindowKey key);

// The program's handler of window keys (none: keys are dropped).
using WindowKeyHandler = void (*)(WindowKey key);
void window_set_key_handler(WindowKeyHandler handler);

// For backends, at every poll after input has been applied: hands each
// waiting key to the handler, in the order pushed.
void window_keys_deliver();
