// The ring round a dialog button chosen by the keyboard.
#include "ui/key_focus.h"

#include <cstdint>

#include "ui/dialog_keys.h"
#include "ui/graphics.h"
#include "ui/palette.h"

namespace {
// Two pixels wide, from three to four pixels outside the 125 x 23 button:
// within the 9-pixel gaps between a column's buttons, so that rings of two
// neighbours never touch.
void draw_ring(const Button& b, std::int16_t colour)
{
    const auto at = [](std::int16_t v, int d) { return static_cast<std::int16_t>(v + d); };
    setfillstyle(SOLID_FILL, colour);
    bar(at(b.x, -4), at(b.y, -4), at(b.x, 128), at(b.y, -3));
    bar(at(b.x, -4), at(b.y, 25), at(b.x, 128), at(b.y, 26));
    bar(at(b.x, -4), at(b.y, -4), at(b.x, -3), at(b.y, 26));
    bar(at(b.x, 127), at(b.y, -4), at(b.x, 128), at(b.y, 26));
}
}  // namespace

void key_focus_move(KeyFocus& focus, const Button* buttons, int count, int step)
{
    if (count <= 0)
        return;
    if (focus.index >= 0)
        draw_ring(buttons[focus.index], COLOUR_WHITE);
    if (focus.index < 0)
        focus.index = step > 0 ? 0 : count - 1;
    else
        focus.index = ((focus.index + step) % count + count) % count;
    draw_ring(buttons[focus.index], COLOUR_BLUE);
}

int key_focus_take_keys(KeyFocus& focus, Button* buttons, int count, int cancel,
                        int (*digit_choice)(WindowKey), MouseState& mouse)
{
    while (WindowKey key = dialog_key_take()) {
        int press = digit_choice(key);
        if (key == WINDOW_KEY_ESCAPE)
            press = cancel;
        else if (key == WINDOW_KEY_ENTER && focus.index >= 0)
            press = focus.index;
        mouse_hide(mouse);
        if (key == WINDOW_KEY_UP || key == WINDOW_KEY_DOWN)
            key_focus_move(focus, buttons, count, key == WINDOW_KEY_UP ? -1 : 1);
        if (press >= 0) {
            buttons[press].state = 1;
            button_draw_down(buttons[press]);
        }
        mouse_show(mouse);
        if (press >= 0)
            return press;
    }
    return -1;
}
