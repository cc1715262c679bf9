// The Zoom command: five buttons over the view, then for a magnification the
// click that picks the new top-left cell on a picture of the whole field.
#include "view/zoom_dialog.h"

#include <cstdint>

#include "life/field.h"
#include "ui/button.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/run.h"
#include "words/words.h"

namespace {
constexpr int CHOICES = 5;
constexpr int CHOICE_ONE = 0, CHOICE_TWO = 1, CHOICE_FIVE = 2, CHOICE_TEN = 3;

// Six characters each, so the numbers line up under one another; the last
// is the language's "cancel".
const char* const zoom_numbers[CHOICES - 1] = {"   1:1", "   2:1", "   5:1", "  10:1"};

bool any_pressed(const Button (&buttons)[CHOICES])
{
    for (const Button& b : buttons)
        if (b.state != 0)
            return true;
    return false;
}
}  // namespace

void zoom_dialog()
{
    MouseState mouse;
    Button buttons[CHOICES];

    mouse_hide(mouse);
    // The view is back at the whole field before anything is chosen: origin
    // picking needs the 1:1 picture, and "Отмена" leaves it that way.
    zoom = 1;
    view_x = 0;
    view_y = 0;
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
    for (int i = 0; i < CHOICES; ++i)
        button_create(buttons[i], i < CHOICES - 1 ? zoom_numbers[i] : words().screen.zoom_cancel, DIALOG_COLUMN, dialog_button_top(i));
    mouse_show(mouse);

    while (!any_pressed(buttons)) {
        mouse_read(mouse);
        if (mouse.left) {
            mouse_hide(mouse);
            for (Button& b : buttons)
                button_track(b, mouse.x, mouse.y);
            mouse_show(mouse);
            // The choice is made on the press; its release must not reach
            // origin picking as a click.
            wait_release(BUTTON_LEFT);
        }
    }

    if (buttons[CHOICE_ONE].state != 0) {
        view_x = 0;
        view_y = 0;
        zoom = 1;
    } else if (buttons[CHOICE_TWO].state != 0) {
        pick_view_origin();
        zoom = 2;
    } else if (buttons[CHOICE_FIVE].state != 0) {
        pick_view_origin();
        zoom = 5;
    } else if (buttons[CHOICE_TEN].state != 0) {
        pick_view_origin();
        zoom = 10;
    }

    for (Button& b : buttons)
        button_destroy(b);
}

void pick_view_origin()
{
    MouseState mouse;

    clear_shown();
    mouse_hide(mouse);
    draw_grid();
    draw_field();
    mouse_show(mouse);

    // Only a press on the view counts; the frame lines at 440 lie outside it.
    do
        mouse_read(mouse);
    while (!(mouse.left && mouse.x >= VIEW_LEFT && mouse.x < VIEW_RIGHT && mouse.y >= VIEW_TOP &&
             mouse.y < VIEW_BOTTOM));

    // At 1:1 with the origin at (0, 0) each column and row of squares is the
    // field column and row of the same number.
    constexpr int pitch = pitch_for_zoom(1);
    view_x = static_cast<std::int16_t>((mouse.x - VIEW_LEFT) / pitch);
    view_y = static_cast<std::int16_t>((mouse.y - VIEW_TOP) / pitch);
    wait_release(BUTTON_LEFT);
}
