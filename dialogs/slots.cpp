// The Save and Load dialogs: one button per slot and a cancel button in a
// white box over the view.
#include "dialogs/slots.h"

#include <cstdint>

#include "platform/window.h"
#include "ui/button.h"
#include "ui/dialog_keys.h"
#include "ui/key_focus.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "words/words.h"

namespace {
constexpr int CHOICES = SLOT_COUNT + 1;
constexpr int CANCEL = SLOT_COUNT;
constexpr int NONE = -1;

// Shows the buttons and returns the index of the first one pressed: a slot,
// or CANCEL. Acts on the press; the buttons stay on the screen.
int choose_slot(const char* said)
{
    MouseState mouse;
    Button buttons[CHOICES];
    int selection = NONE;
    const ScreenWords& w = words().screen;

    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    // the pointer lies over the panel, outside the box
    bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
    mouse_hide(mouse);
    for (int i = 0; i < CHOICES; ++i)
        button_create(buttons[i], i == CANCEL ? w.slot_cancel : w.slot_labels[i], DIALOG_COLUMN, dialog_button_top(i));
    mouse_show(mouse);
    window_say_open(said);
    dialog_keys_open();
    KeyFocus focus;

    while (selection == NONE) {
        mouse_read(mouse);
        selection = key_focus_take_keys(focus, buttons, CHOICES, CANCEL, dialog_key_digit_index, mouse);
        if (selection != NONE || !mouse.left)
            continue;
        mouse_hide(mouse);
        for (Button& b : buttons)
            button_track(b, mouse.x, mouse.y);
        for (int i = 0; i < CHOICES; ++i)
            if (buttons[i].state != 0)
                selection = i;
        mouse_show(mouse);
    }

    dialog_keys_close();
    window_say_open(nullptr);
    for (int i = CHOICES - 1; i >= 0; --i)
        button_destroy(buttons[i]);
    return selection;
}
}  // namespace

// The dialogs show nothing of a failure: the screen stays as it is, and the
// caller says what happened around it (the window's title, standard error).
SlotOutcome save_dialog()
{
    int choice = choose_slot(words().say.open_save);
    SlotOutcome outcome = {.slot = choice == CANCEL ? -1 : choice, .save = true, .result = {}};
    if (choice != CANCEL)
        outcome.result = save_slot(choice);  // a failed save leaves the old slot
    return outcome;
}

SlotOutcome load_dialog()
{
    int choice = choose_slot(words().say.open_load);
    SlotOutcome outcome = {.slot = choice == CANCEL ? -1 : choice, .save = false, .result = {}};
    if (choice != CANCEL)
        outcome.result = load_slot(choice);  // a failed load leaves field as it was
    return outcome;
}
