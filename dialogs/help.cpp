// The Help command: the rules on the first page, the author's notes on the
// second, each shown until the right button is pressed.
#include "dialogs/help.h"

#include <cstdint>

#include "life/field.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "words/words.h"

void help_pages()
{
    MouseState mouse;
    for (int page = 0; page < 2; ++page) {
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
        do
            mouse_read(mouse);
        while (mouse.right != 1);
        mouse_hide(mouse);
    }
}

void help_command()
{
    help_pages();
    clear_shown();  // the caller's repaint then draws every live cell again
}
