// The dialogs' keys, kept in order between the key handler and a dialog.
#include "ui/dialog_keys.h"

namespace {
constexpr unsigned KEPT = 16;  // a power of two
WindowKey kept[KEPT];
unsigned head = 0, tail = 0;  // keys [head, tail) wait
bool open = false;
}  // namespace

void dialog_keys_open()
{
    head = tail = 0;
    open = true;
}

void dialog_keys_close()
{
    head = tail = 0;
    open = false;
}

bool dialog_keys_are_open() { return open; }

void dialog_key_push(WindowKey key)
{
    if (open && tail - head < KEPT)
        kept[tail++ % KEPT] = key;
}

WindowKey dialog_key_take() { return head != tail ? kept[head++ % KEPT] : WindowKey{}; }

int dialog_key_digit_index(WindowKey key)
{
    if (key < WINDOW_KEY_DIGIT_0 || key > WINDOW_KEY_DIGIT_9)
        return -1;
    return key == WINDOW_KEY_DIGIT_0 ? 9 : key - WINDOW_KEY_DIGIT_0 - 1;
}
