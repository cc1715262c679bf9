// The window keys' queue between a backend's events and the program's handler.
#include "platform/window.h"

namespace {
// head and tail count up without being reduced, so the size must divide the range of unsigned:
// only then do the slots stay in sequence when a counter wraps to 0.
constexpr unsigned KEYS_WAITING = 64;  // a power of two
WindowKey waiting[KEYS_WAITING];
unsigned head = 0, tail = 0;  // keys [head, tail) wait
WindowKeyHandler handler = nullptr;
}  // namespace

void window_key_push(WindowKey key)
{
    // With 64 keys waiting the new one is dropped and the older ones keep their order.
    if (tail - head < KEYS_WAITING)
        waiting[tail++ % KEYS_WAITING] = key;
}

void window_set_key_handler(WindowKeyHandler h) { handler = h; }

void window_keys_deliver()
{
    while (head != tail) {
        // The key is copied and head moved on before the handler runs, so a handler that pushes
        // keys or delivers again never meets this key twice; keys it pushes go out in this same
        // loop.
        WindowKey key = waiting[head++ % KEYS_WAITING];
        // Without a handler the keys are still taken out, and so lost.
        if (handler)
            handler(key);
    }
}

WindowKey window_key_of_letter(char letter, bool shift, bool ctrl, bool alt)
{
    // Alt is tested before Ctrl, so Ctrl+Alt+X is OTHER, not CUT. Letters must come in lower case;
    // 'X' matches nothing here.
    if (alt)
        return letter == 'x' && !ctrl ? WINDOW_KEY_EXIT : WINDOW_KEY_OTHER;
    if (ctrl) {
        switch (letter) {
        case 'o': return WINDOW_KEY_LOAD;
        case 'q': return WINDOW_KEY_EXIT;
        case 's': return WINDOW_KEY_SAVE;
        case 'z': return shift ? WINDOW_KEY_REDO : WINDOW_KEY_UNDO;
        case 'y': return WINDOW_KEY_REDO;
        case 'c': return WINDOW_KEY_COPY;
        case 'x': return WINDOW_KEY_CUT;
        case 'v': return WINDOW_KEY_PASTE;
        default: return WINDOW_KEY_OTHER;
        }
    }
    switch (letter) {
    case 'c': return WINDOW_KEY_CLEAR;
    case 'f': return shift ? WINDOW_KEY_FLIP_TOP_BOTTOM : WINDOW_KEY_FLIP_LEFT_RIGHT;
    case 'g': return WINDOW_KEY_PLOT;
    case 'h': return WINDOW_KEY_HELP;
    case 'l': return WINDOW_KEY_LIBRARY;
    case 'm': return WINDOW_KEY_ZOOM;
    case 'n': return WINDOW_KEY_STEP;
    case 'r': return shift ? WINDOW_KEY_RANDOM_BOTH : WINDOW_KEY_RANDOM;
    case 's': return WINDOW_KEY_STOP_SETTLED;
    case 't': return WINDOW_KEY_TURBO;
    case 'x': return WINDOW_KEY_RACE;
    default: return WINDOW_KEY_OTHER;
    }
}

WindowKey window_key_of_digit(char digit, bool ctrl, bool alt)
{
    if (ctrl || alt || digit < '0' || digit > '9')
        return WINDOW_KEY_OTHER;
    // '7' gives WINDOW_KEY_DIGIT_0 + 7, so the ten digit keys must stay consecutive in WindowKey.
    return static_cast<WindowKey>(WINDOW_KEY_DIGIT_0 + (digit - '0'));
}

bool window_key_repeats(WindowKey key)
{
    // A key newly added to WindowKey does not repeat until it is listed here.
    switch (key) {
    case WINDOW_KEY_FASTER:
    case WINDOW_KEY_SLOWER:
    case WINDOW_KEY_STEP:
    case WINDOW_KEY_BACK:
    case WINDOW_KEY_UNDO:
    case WINDOW_KEY_REDO:
    case WINDOW_KEY_UP:
    case WINDOW_KEY_DOWN:
    case WINDOW_KEY_LEFT:
    case WINDOW_KEY_RIGHT:
    case WINDOW_KEY_PAGE_UP:
    case WINDOW_KEY_PAGE_DOWN: return true;
    default: return false;
    }
}
