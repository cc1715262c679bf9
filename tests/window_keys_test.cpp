// The window keys of letters with their modifiers, as both window backends
// ask for them.
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {
// Checks which window key a letter gives under each listed combination of shift, ctrl and alt. One
// letter can carry several commands: x alone is the race key, with ctrl it cuts, with alt it
// exits, and with both it gives WINDOW_KEY_OTHER. A modifier must not fall back to the plain
// letter's command, as ctrl+f and alt+l show.
TEST(WindowKeys, LettersWithTheirModifiers)
{
    struct Case {
        char letter;
        // Rows fill these flags by position, so swapping two names would still compile but test
        // different modifiers.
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
        {'c', false, false, false, WINDOW_KEY_CLEAR},
        {'f', false, false, false, WINDOW_KEY_FLIP_LEFT_RIGHT},
        {'f', true, false, false, WINDOW_KEY_FLIP_TOP_BOTTOM},
        {'f', false, true, false, WINDOW_KEY_OTHER},
        {'l', false, false, false, WINDOW_KEY_LIBRARY},
        {'g', false, false, false, WINDOW_KEY_PLOT},
        {'l', false, false, true, WINDOW_KEY_OTHER},
        // The panel's commands and the race.
        {'m', false, false, false, WINDOW_KEY_ZOOM},
        {'s', false, true, false, WINDOW_KEY_SAVE},
        {'o', false, true, false, WINDOW_KEY_LOAD},
        {'o', false, false, false, WINDOW_KEY_OTHER},
        {'t', false, false, false, WINDOW_KEY_TURBO},
        {'x', false, false, false, WINDOW_KEY_RACE},
        {'h', false, false, false, WINDOW_KEY_HELP},
        {'q', false, true, false, WINDOW_KEY_EXIT},
        {'q', false, false, false, WINDOW_KEY_OTHER},
        {'x', false, false, true, WINDOW_KEY_EXIT},
        {'x', false, true, true, WINDOW_KEY_OTHER},
    };
    // A failing row does not stop the loop, and the message spells out its letter and modifiers
    // because all rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(window_key_of_letter(c.letter, c.shift, c.ctrl, c.alt), c.key)
            << c.letter << (c.shift ? " shift" : "") << (c.ctrl ? " ctrl" : "") << (c.alt ? " alt" : "");
}
TEST(WindowKeys, DigitsWithoutModifiers)
{
    EXPECT_EQ(window_key_of_digit('0', false, false), WINDOW_KEY_DIGIT_0);
    // The key is the first digit's value plus the digit, so reordering those enumerators breaks
    // this.
    EXPECT_EQ(window_key_of_digit('7', false, false), WINDOW_KEY_DIGIT_0 + 7);
    EXPECT_EQ(window_key_of_digit('9', false, false), WINDOW_KEY_DIGIT_9);
    // Either flag alone is enough to turn a digit into WINDOW_KEY_OTHER.
    EXPECT_EQ(window_key_of_digit('2', true, false), WINDOW_KEY_OTHER);
    EXPECT_EQ(window_key_of_digit('2', false, true), WINDOW_KEY_OTHER);
}
}  // namespace
