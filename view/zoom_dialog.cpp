// The Zoom command: five buttons over the view, then for a magnification the
// click that picks the new top-left cell on a picture of the whole field.
#include "view/zoom_dialog.h"

#include <cstdint>

#include "life/field.h"
#include "platform/window.h"
#include "ui/button.h"
#include "ui/dialog_keys.h"
#include "ui/graphics.h"
#include "ui/key_focus.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/run.h"
#include "words/words.h"

namespace {
constexpr int CHOICES = 5;
constexpr int CHOICE_ONE = 0, CHOICE_TWO = 1, CHOICE_FIVE = 2, CHOICE_TEN = 3, CHOICE_CANCEL = 4;
constexpr std::int16_t MAGNIFICATION[CHOICES - 1] = {1, 2, 5, 10};

// Six characters each, so the numbers line up under one another; the last
// is the language's "cancel".
const char* const zoom_numbers[CHOICES - 1] = {"   1:1", "   2:1", "   5:1", "  10:1"};

int pressed(const Button (&buttons)[CHOICES])
{
    for (int i = 0; i < CHOICES; ++i)
        if (buttons[i].state != 0)
            return i;
    return -1;
}

// The choice a digit names: 1, 2, 5 and 0 (for 10) the magnifications.
int choice_of_digit(WindowKey key)
{
    switch (key - WINDOW_KEY_DIGIT_0) {
    case 1: return CHOICE_ONE;
    case 2: return CHOICE_TWO;
    case 5: return CHOICE_FIVE;
    case 0: return CHOICE_TEN;
    default: return -1;
    }
}

// The frame of the cells the magnified view would show from the origin
// (x, y), n cells a side, on the 1:1 picture: two pixels wide, on the grid
// lines round those cells and just outside them, in pieces where it wraps
// round the torus, each piece with only the frame's own sides (not the
// field's edge it is cut at). Light magenta stands out on white, black, red
// and green alike.
void draw_origin_frame(int x, int y, int n)
{
    constexpr int pitch = pitch_for_zoom(1);
    // The second pixel goes inside where outside would leave the view.
    const auto px = [](int c, int d) {
        const int v = VIEW_LEFT + pitch * c + d;
        return static_cast<std::int16_t>(v < VIEW_LEFT ? VIEW_LEFT + 1 : v > VIEW_RIGHT ? VIEW_RIGHT - 1 : v);
    };
    const int end_x = x + n, end_y = y + n;
    const int right_side = (end_x - 1) % FIELD_SIDE + 1, bottom_side = (end_y - 1) % FIELD_SIDE + 1;
    const int xs[2][2] = {{x, end_x < FIELD_SIDE ? end_x : FIELD_SIDE}, {0, end_x - FIELD_SIDE}};
    const int ys[2][2] = {{y, end_y < FIELD_SIDE ? end_y : FIELD_SIDE}, {0, end_y - FIELD_SIDE}};
    setcolor(COLOUR_LIGHT_MAGENTA);
    for (const auto& across : xs)
        for (const auto& down : ys) {
            const int left = across[0], right = across[1], top = down[0], bottom = down[1];
            if (right <= left || bottom <= top)
                continue;
            for (int d = 0; d < 2; ++d) {
                if (top == y)
                    line(px(left, 0), px(top, -d), px(right, 0), px(top, -d));
                if (bottom == bottom_side)
                    line(px(left, 0), px(bottom, d), px(right, 0), px(bottom, d));
                if (left == x)
                    line(px(left, -d), px(top, 0), px(left, -d), px(bottom, 0));
                if (right == right_side)
                    line(px(right, d), px(top, 0), px(right, d), px(bottom, 0));
            }
        }
}

void draw_whole_field(MouseState& mouse)
{
    clear_shown();
    mouse_hide(mouse);
    draw_grid();
    draw_field();
    mouse_show(mouse);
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
    window_say_open(words().say.open_zoom);
    dialog_keys_open();
    KeyFocus focus;

    while (pressed(buttons) < 0) {
        mouse_read(mouse);
        key_focus_take_keys(focus, buttons, CHOICES, CHOICE_CANCEL, choice_of_digit, mouse);
        if (pressed(buttons) < 0 && mouse.left) {
            mouse_hide(mouse);
            for (Button& b : buttons)
                button_track(b, mouse.x, mouse.y);
            mouse_show(mouse);
            // The choice is made on the press; its release must not reach
            // origin picking as a click.
            wait_release(BUTTON_LEFT);
        }
    }

    const int choice = pressed(buttons);
    if (choice == CHOICE_ONE) {
        view_x = 0;
        view_y = 0;
        zoom = 1;
    } else if (choice != CHOICE_CANCEL) {
        window_say_open(words().say.open_origin);
        // Escape while picking leaves the whole field, as "Отмена" does.
        if (pick_view_origin(FIELD_SIDE / MAGNIFICATION[choice]))
            zoom = MAGNIFICATION[choice];
    }
    dialog_keys_close();
    window_say_open(nullptr);

    for (Button& b : buttons)
        button_destroy(b);
}

void pick_view_origin() { pick_view_origin(FIELD_SIDE); }

bool pick_view_origin(int cells)
{
    MouseState mouse;
    draw_whole_field(mouse);

    // The keys move the frame, from (0, 0) at the first arrow.
    int x = 0, y = 0;
    bool framed = false;
    for (;;) {
        mouse_read(mouse);
        // Only a press on the view counts; the frame lines at 440 lie outside it.
        if (mouse.left && mouse.x >= VIEW_LEFT && mouse.x < VIEW_RIGHT && mouse.y >= VIEW_TOP &&
            mouse.y < VIEW_BOTTOM)
            break;
        const WindowKey key = dialog_key_take();
        if (key == WINDOW_KEY_ESCAPE)
            return false;
        if (key == WINDOW_KEY_ENTER && framed) {
            view_x = static_cast<std::int16_t>(x);
            view_y = static_cast<std::int16_t>(y);
            return true;
        }
        const int dx = key == WINDOW_KEY_RIGHT ? 1 : key == WINDOW_KEY_LEFT ? -1 : 0;
        const int dy = key == WINDOW_KEY_DOWN ? 1 : key == WINDOW_KEY_UP ? -1 : 0;
        if (dx == 0 && dy == 0)
            continue;
        if (framed) {
            x = (x + dx + FIELD_SIDE) % FIELD_SIDE;
            y = (y + dy + FIELD_SIDE) % FIELD_SIDE;
        }
        framed = true;
        draw_whole_field(mouse);  // rubs out the frame before
        mouse_hide(mouse);
        draw_origin_frame(x, y, cells);
        mouse_show(mouse);
    }

    // At 1:1 with the origin at (0, 0) each column and row of squares is the
    // field column and row of the same number.
    constexpr int pitch = pitch_for_zoom(1);
    view_x = static_cast<std::int16_t>((mouse.x - VIEW_LEFT) / pitch);
    view_y = static_cast<std::int16_t>((mouse.y - VIEW_TOP) / pitch);
    wait_release(BUTTON_LEFT);
    return true;
}
