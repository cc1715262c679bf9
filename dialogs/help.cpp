// The Help command: the rules on the first page, the author's notes on the
// second, each shown until the right button is pressed.
#include "dialogs/help.h"

#include <cstdint>

#include <cstdio>

#include "life/field.h"
#include "platform/window.h"
#include "ui/dialog_keys.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "words/words.h"

namespace {
// A key that turns the page: any but Escape, which closes the help, and
// the keys that act at any time (the pace, the screenshot).
enum class PageKey { NONE, TURN, CLOSE };
PageKey take_page_key()
{
    while (WindowKey key = dialog_key_take()) {
        if (key == WINDOW_KEY_ESCAPE)
            return PageKey::CLOSE;
        if (key != WINDOW_KEY_SCREENSHOT && key != WINDOW_KEY_FASTER && key != WINDOW_KEY_SLOWER)
            return PageKey::TURN;
    }
    return PageKey::NONE;
}
}  // namespace

void help_pages()
{
    MouseState mouse;
    dialog_keys_open();
    for (int page = 0; page < 2; ++page) {
        char said[512];
        std::snprintf(said, sizeof said, words().say.open_help, page + 1);
        window_say_open(said);
        setfillstyle(SOLID_FILL, COLOUR_WHITE);
        bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
        // Sixteen lines of 16 pixels from the box's corner, the prompt two lines below.
        for (int j = 0; j < 16; ++j)
            draw_text(words().screen.help_lines[16 * page + j], DIALOG_LEFT,
                      static_cast<std::int16_t>(DIALOG_TOP + 16 * j));
        draw_text(words().screen.help_prompt, DIALOG_LEFT, DIALOG_TOP + 16 * 18);
        mouse_show(mouse);
        // The page is drawn at once, while the press that ended the page
        // before may still be held: only a new press ends this one.
        wait_release(BUTTON_RIGHT);
        PageKey key = PageKey::NONE;
        do {
            mouse_read(mouse);
            key = take_page_key();
        } while (mouse.right != 1 && key == PageKey::NONE);
        mouse_hide(mouse);
        if (key == PageKey::CLOSE)
            break;
    }
    dialog_keys_close();
    window_say_open(nullptr);
}

void help_command()
{
    help_pages();
    clear_shown();  // the caller's repaint then draws every live cell again
}
