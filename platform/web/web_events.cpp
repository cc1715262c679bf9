// The page's events into the input queue, in the order they happened. The
// pointer (mouse, pen, touch) comes from the page's pointer events
// (platform/web/web_pointer.js), every sample the browser reports; the keys
// from the window, while they belong to the program.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <initializer_list>

#include "platform/held_keys.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace {
unsigned keys_held = 0;
std::uint16_t buttons_held = 0;  // as last pushed into the queue

unsigned key_of(const char* code)
{
    static const struct {
        const char* code;
        unsigned key;
    } KEYS[] = {{"ShiftRight", KEY_RSHIFT}, {"ShiftLeft", KEY_LSHIFT}, {"ControlLeft", KEY_LCTRL},
                {"ControlRight", KEY_RCTRL}, {"AltLeft", KEY_LALT},    {"AltRight", KEY_RALT}};
    for (const auto& k : KEYS)
        if (std::strcmp(code, k.code) == 0)
            return k.key;
    return 0;
}

void hold_keys(unsigned now)
{
    if (shift_bits(now) != shift_bits(keys_held))
        input_shift(shift_bits(now));
    keys_held = now;
}

// The window's own keys, by the character the layout gives the key: "=" is
// the "+" key without Shift on many layouts. With Ctrl, Alt or Meta they are
// the browser's (Ctrl and "+" zooms the page), but for the program's own
// Ctrl and Alt letters (Ctrl+Z, Ctrl+S, Alt+X …: platform/key_queue.cpp). A
// letter is the layout's Latin letter, or, where the layout has none there,
// the letter of the key's place ("KeyN").
WindowKey window_key_of(const EmscriptenKeyboardEvent& e)
{
    auto is = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    char letter = 0;
    if (e.key[0] && !e.key[1] && ((e.key[0] >= 'a' && e.key[0] <= 'z') || (e.key[0] >= 'A' && e.key[0] <= 'Z')))
        letter = static_cast<char>(e.key[0] | 0x20);
    else if (std::strncmp(e.code, "Key", 3) == 0 && e.code[3] >= 'A' && e.code[3] <= 'Z' && !e.code[4])
        letter = static_cast<char>(e.code[3] | 0x20);
    if (e.metaKey)
        return WINDOW_KEY_OTHER;  // the system's and the browser's (Cmd+X, Cmd+Q)
    if (letter)
        return window_key_of_letter(letter, e.shiftKey, e.ctrlKey, e.altKey);
    // A digit by the key's place, which every layout has ("Digit2" is "é"
    // on a French one), or by the keypad's.
    if (std::strncmp(e.code, "Digit", 5) == 0 && e.code[5] >= '0' && e.code[5] <= '9' && !e.code[6])
        return window_key_of_digit(e.code[5], e.ctrlKey, e.altKey);
    if (std::strncmp(e.code, "Numpad", 6) == 0 && e.code[6] >= '0' && e.code[6] <= '9' && !e.code[7])
        return window_key_of_digit(e.code[6], e.ctrlKey, e.altKey);
    if (e.ctrlKey || e.altKey || e.metaKey)
        return WINDOW_KEY_OTHER;
    if (is(e.key, "+") || is(e.key, "=") || is(e.code, "NumpadAdd"))
        return WINDOW_KEY_FASTER;
    if (is(e.key, "-") || is(e.code, "NumpadSubtract"))
        return WINDOW_KEY_SLOWER;
    if (is(e.key, " ")) return WINDOW_KEY_RUN;
    if (is(e.key, "ArrowRight")) return WINDOW_KEY_RIGHT;
    if (is(e.key, "ArrowLeft")) return WINDOW_KEY_LEFT;
    if (is(e.key, "Backspace")) return WINDOW_KEY_BACK;
    if (is(e.key, "Home")) return WINDOW_KEY_FIRST;
    if (is(e.key, "F1")) return WINDOW_KEY_KEYS_PAGE;
    if (is(e.key, "ArrowUp")) return WINDOW_KEY_UP;
    if (is(e.key, "ArrowDown")) return WINDOW_KEY_DOWN;
    if (is(e.key, "PageUp")) return WINDOW_KEY_PAGE_UP;
    if (is(e.key, "PageDown")) return WINDOW_KEY_PAGE_DOWN;
    if (is(e.key, "Enter")) return WINDOW_KEY_ENTER;
    if (is(e.key, "Delete")) return WINDOW_KEY_DELETE;
    if (is(e.key, "Escape")) return WINDOW_KEY_ESCAPE;
    if (is(e.key, ">")) return WINDOW_KEY_ROTATE_CLOCKWISE;
    if (is(e.key, "<")) return WINDOW_KEY_ROTATE_ANTICLOCKWISE;
    return WINDOW_KEY_OTHER;
}

EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void*)
{
    unsigned k = key_of(e->code);
    if (!k) {
        // A key pressed on one of the page's controls is that control's:
        // Space on a focused button presses the button, not the program's key.
        if (type != EMSCRIPTEN_EVENT_KEYDOWN || !web_keys_for_program())
            return EM_FALSE;
        WindowKey w = window_key_of(*e);
        // Ctrl+V is the browser's: its paste event brings the page the text.
        if (w == WINDOW_KEY_PASTE)
            return EM_FALSE;
        if (w && (!e->repeat || window_key_repeats(w)))
            window_key_push(w);  // held down, a key repeats
        web_wake();
        // Any other key only closes the key page: it stays the page's and the
        // browser's too (Tab, Ctrl+R, F5).
        return w != WINDOW_KEY_OTHER ? EM_TRUE : EM_FALSE;
    }
    hold_keys(type == EMSCRIPTEN_EVENT_KEYDOWN ? (keys_held | k) : (keys_held & ~k));
    web_wake();
    // Alt alone would otherwise take the focus to the browser's menu.
    return (k & (KEY_LALT | KEY_RALT)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL focus_lost(int, const EmscriptenFocusEvent*, void*)
{
    web_release_input();
    web_wake();
    return EM_FALSE;
}

EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    web.hidden = e->hidden != 0;
    if (web.hidden)
        web_release_input();
    else
        web.damaged = true;
    web_wake();
    return EM_FALSE;
}
}  // namespace

// The pointer, from the page's pointer events: a position in screen pixels
// (off the screen while a button is held outside the canvas), the buttons
// now held (the bits of BUTTON_LEFT, _RIGHT, _MIDDLE), the modifiers the
// event saw, and whether the input is a touch.
extern "C" {
EMSCRIPTEN_KEEPALIVE void web_pointer_motion(int x, int y) { input_motion(x, y); }

EMSCRIPTEN_KEEPALIVE void web_pointer_buttons(int bits)
{
    for (std::uint16_t bit : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE}) {
        bool down = (bits & bit) != 0;
        if (down != ((buttons_held & bit) != 0)) {
            input_button(bit, down);
            buttons_held = static_cast<std::uint16_t>(down ? (buttons_held | bit) : (buttons_held & ~bit));
        }
    }
    web_wake();
}

// An event also says which modifiers are down: it corrects keys pressed or
// let go while the page did not have the focus.
EMSCRIPTEN_KEEPALIVE void web_pointer_modifiers(int ctrl, int alt, int shift)
{
    unsigned now = keys_held;
    struct { bool down; unsigned both, one; } mods[] = {
        {ctrl != 0, KEY_LCTRL | KEY_RCTRL, KEY_LCTRL},
        {alt != 0, KEY_LALT | KEY_RALT, KEY_LALT},
        {shift != 0, KEY_LSHIFT | KEY_RSHIFT, KEY_LSHIFT},
    };
    for (const auto& m : mods) {
        if (m.down && !(now & m.both))
            now |= m.one;
        else if (!m.down)
            now &= ~m.both;
    }
    hold_keys(now);
}

EMSCRIPTEN_KEEPALIVE void web_pointer_touch(int touch)
{
    if (web.touch != (touch != 0)) {
        web.touch = touch != 0;
        web.damaged = true;  // the arrow goes or comes back
    }
    web_wake();
}
}

void web_release_input()
{
    for (std::uint16_t bit : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE})
        if (buttons_held & bit)
            input_button(bit, false);
    buttons_held = 0;
    hold_keys(0);
}

void web_listen()
{
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    web_pointer_listen();
    emscripten_set_keydown_callback(win, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(win, nullptr, EM_TRUE, key);
    emscripten_set_blur_callback(win, nullptr, EM_TRUE, focus_lost);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, visibility);
    web.hidden = web_page_hidden() != 0;
}
