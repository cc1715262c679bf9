// The key page.
#include "dialogs/key_page.h"

#include <cstdint>

#include "life/field.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace {
// Reads until no mouse button is down, reading at least once.
void wait_all_released(MouseState& mouse)
{
    do
        mouse_read(mouse);
    while (mouse.left || mouse.right || mouse.middle);
}
}  // namespace

void key_page(const char* const* lines, int count, const char* prompt, bool (*key_pressed)())
{
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
    for (int j = 0; j < count; ++j)
        draw_text(lines[j], DIALOG_LEFT, static_cast<std::int16_t>(DIALOG_TOP + 16 * j));
    draw_text(prompt, DIALOG_LEFT, static_cast<std::int16_t>(DIALOG_TOP + 16 * (count + 1)));
    page_wait(key_pressed);
}

void page_wait(bool (*key_pressed)())
{
    MouseState mouse;
    mouse_show(mouse);
    // A button held when the page opens does not close it: only a new press.
    wait_all_released(mouse);
    do
        mouse_read(mouse);
    while (!mouse.left && !mouse.right && !mouse.middle && !key_pressed());
    wait_all_released(mouse);
    mouse_hide(mouse);
    clear_shown();
}
