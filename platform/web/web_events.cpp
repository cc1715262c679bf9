// The page's events into the input queue, in the order they happened. A
// press counts on the canvas only; while a button is held, motion and the
// release are followed over the whole page, as a desktop window captures
// the mouse during a drag.
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/held_keys.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace {
constexpr const char* CANVAS = "#screen";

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

// A mouse event also says which modifiers are down: it corrects keys pressed
// or let go while the page did not have the focus.
void check_modifiers(const EmscriptenMouseEvent& e)
{
    unsigned now = keys_held;
    struct { bool down; unsigned both, one; } mods[] = {
        {e.ctrlKey != 0, KEY_LCTRL | KEY_RCTRL, KEY_LCTRL},
        {e.altKey != 0, KEY_LALT | KEY_RALT, KEY_LALT},
        {e.shiftKey != 0, KEY_LSHIFT | KEY_RSHIFT, KEY_LSHIFT},
    };
    for (const auto& m : mods) {
        if (m.down && !(now & m.both))
            now |= m.one;
        else if (!m.down)
            now &= ~m.both;
    }
    hold_keys(now);
}

std::uint16_t button_bit(unsigned short button)
{
    switch (button) {
    case 0: return BUTTON_LEFT;
    case 1: return BUTTON_MIDDLE;
    case 2: return BUTTON_RIGHT;
    default: return 0;
    }
}

// The screen pixel under a page position: rounded down, so each screen pixel
// owns its square of the scaled canvas; off the canvas gives coordinates
// outside the screen (the mouse driver keeps the pointer inside its range).
bool screen_point(const EmscriptenMouseEvent& e, int& x, int& y)
{
    double left, top, width, height;
    web_canvas_rect(&left, &top, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    x = static_cast<int>(std::floor((double(e.clientX) - left) * SCREEN_WIDTH / width));
    y = static_cast<int>(std::floor((double(e.clientY) - top) * SCREEN_HEIGHT / height));
    return true;
}

bool on_screen(int x, int y) { return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT; }

EM_BOOL mouse_down(int, const EmscriptenMouseEvent* e, void*)
{
    std::uint16_t bit = button_bit(e->button);
    int x, y;
    if (!bit || !screen_point(*e, x, y))
        return EM_FALSE;
    check_modifiers(*e);
    input_motion(x, y);
    if (!(buttons_held & bit)) {
        input_button(bit, true);
        buttons_held |= bit;
    }
    web_wake();
    return EM_TRUE;  // no text selection, no middle-button scrolling
}

EM_BOOL mouse_up(int, const EmscriptenMouseEvent* e, void*)
{
    std::uint16_t bit = button_bit(e->button);
    if (!(buttons_held & bit))
        return EM_FALSE;  // pressed elsewhere on the page
    int x, y;
    if (screen_point(*e, x, y))
        input_motion(x, y);
    check_modifiers(*e);
    input_button(bit, false);
    buttons_held &= ~bit;
    web_wake();
    return EM_TRUE;
}

EM_BOOL mouse_move(int, const EmscriptenMouseEvent* e, void*)
{
    int x, y;
    if (!screen_point(*e, x, y) || (!buttons_held && !on_screen(x, y)))
        return EM_FALSE;
    input_motion(x, y);
    web_wake();
    return EM_FALSE;
}

// The window's own keys, by the character the layout gives the key: "=" is
// the "+" key without Shift on many layouts. With Ctrl, Alt or Meta they are
// the browser's (Ctrl and "+" zooms the page), but for Ctrl+Z and Ctrl+Y. A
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
    if (letter)
        return window_key_of_letter(letter, e.shiftKey, e.ctrlKey, e.altKey || e.metaKey);
    if (e.ctrlKey || e.altKey || e.metaKey)
        return WINDOW_KEY_OTHER;
    if (is(e.key, "+") || is(e.key, "=") || is(e.code, "NumpadAdd"))
        return WINDOW_KEY_FASTER;
    if (is(e.key, "-") || is(e.code, "NumpadSubtract"))
        return WINDOW_KEY_SLOWER;
    if (is(e.key, " ")) return WINDOW_KEY_RUN;
    if (is(e.key, "ArrowRight")) return WINDOW_KEY_STEP;
    if (is(e.key, "ArrowLeft") || is(e.key, "Backspace")) return WINDOW_KEY_BACK;
    if (is(e.key, "Home")) return WINDOW_KEY_FIRST;
    if (is(e.key, "F1")) return WINDOW_KEY_KEYS_PAGE;
    return WINDOW_KEY_OTHER;
}

EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void*)
{
    unsigned k = key_of(e->code);
    if (!k) {
        if (type != EMSCRIPTEN_EVENT_KEYDOWN)
            return EM_FALSE;
        WindowKey w = window_key_of(*e);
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
    if (e->hidden)
        web_release_input();
    else
        web.damaged = true;
    web_wake();
    return EM_FALSE;
}
}  // namespace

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
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, mouse_down);
    emscripten_set_mouseup_callback(doc, nullptr, EM_TRUE, mouse_up);
    emscripten_set_mousemove_callback(doc, nullptr, EM_TRUE, mouse_move);
    emscripten_set_keydown_callback(win, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(win, nullptr, EM_TRUE, key);
    emscripten_set_blur_callback(win, nullptr, EM_TRUE, focus_lost);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, visibility);
}
