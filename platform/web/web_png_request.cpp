// The screen as a PNG file for the page's button, written at the program's
// poll when the page has asked for it: its compression is the browser's,
// which a call of the page's script straight into the program (made while
// the program waits in a poll) could not wait for.
#include "platform/png_file.h"
#include "platform/screen.h"
#include "platform/web/web_page.h"

void web_answer_png_request()
{
    if (!web_png_asked())
        return;
    const char* path = "/screen.png";
    screen_settle();  // the picture as a present would show it
    web_png_answer(png_write_screen(path).fault == REPLACE_OK ? path : "");
}
