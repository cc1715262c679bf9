// The window keys of letters with their modifiers, as both window backends
// ask for them.
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {
TEST(WindowKeys, LettersWithTheirModifiers)
{
    struct Case {
        char letter;
        bool shift, ctrl, alt;
        WindowKey key;
    } cases[] = {
        {'n', false, false, false, WINDOW_KEY_STEP},
        {'r', true, false, false, WINDOW_KEY_RANDOM_BOTH},
        {'z', false, true, false, WINDOW_KEY_UNDO},
        {'z', true, true, false, WINDOW_KEY_REDO},
        {'c', false, true, false, WINDOW_KEY_COPY},
        {'x', false, true, false, WINDOW_KEY_CUT},
        {'v', false, true, false, WINDOW_KEY_PASTE},
        {'c', false, false, false, WINDOW_KEY_OTHER},
        {'f', false, false, false, WINDOW_KEY_FLIP_LEFT_RIGHT},
        {'f', true, false, false, WINDOW_KEY_FLIP_TOP_BOTTOM},
        {'f', false, true, false, WINDOW_KEY_OTHER},
        {'l', false, false, false, WINDOW_KEY_LIBRARY},
        {'g', false, false, false, WINDOW_KEY_PLOT},
        {'l', false, false, true, WINDOW_KEY_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_key_of_letter(c.letter, c.shift, c.ctrl, c.alt), c.key)
            << c.letter << (c.shift ? " shift" : "") << (c.ctrl ? " ctrl" : "") << (c.alt ? " alt" : "");
}
}  // namespace
