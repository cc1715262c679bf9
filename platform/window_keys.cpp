// The window keys' queue between a backend's events and the program's handler.
#include "platform/window.h"

namespace {
constexpr unsigned KEYS_WAITING = 64;  // a power of two
WindowKey waiting[KEYS_WAITING];
unsigned head = 0, tail = 0;  // keys [head, tail) wait
WindowKeyHandler handler = nullptr;
}  // namespace

void window_key_push(WindowKey key)
{
    if (tail - head < KEYS_WAITING)
        waiting[tail++ % KEYS_WAITING] = key;
}

void window_set_key_handler(WindowKeyHandler h) { handler = h; }

void window_keys_deliver()
{
    while (head != tail) {
        WindowKey key = waiting[head++ % KEYS_WAITING];
        if (handler)
            handler(key);
    }
}
