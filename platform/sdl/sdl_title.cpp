// The window's title, kept while no window is open.
#include <clocale>
#include <cstring>

#include "platform/sdl/sdl_window.h"
#include "platform/window.h"
#include "words/words.h"

namespace {
char title[512] = "";  // the program's name until the first title
}  // namespace

// The desktop window shows its dialogs on the picture alone.
void window_say_open(const char*) {}

const char* sdl_title() { return title[0] ? title : words().say.program_name; }

void window_set_title(const char* utf8)
{
    std::size_t n = std::strlen(utf8);
    if (n >= sizeof title) {
        n = sizeof title - 1;
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;  // cut before a whole character, never inside one
    }
    std::memcpy(title, utf8, n);
    title[n] = '\0';
    sdl_title_waiting = sdl.window != nullptr;
}

// Giving X a title converts it and sends it twice (tens of microseconds): a
// stroke that paints a cell a millisecond would spend a good part of its
// time there, so the poll gives the window the latest title at most once a
// display frame.
bool sdl_title_waiting = false;

void sdl_give_title()
{
    if (sdl_title_waiting && sdl.window)
        SDL_SetWindowTitle(sdl.window, title);
    sdl_title_waiting = false;
}

void sdl_use_utf8_titles()
{
    // Only the character type: numbers and messages keep the "C" conventions.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "");
}
