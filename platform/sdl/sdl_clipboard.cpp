// The clipboard through SDL: the window system's own (X11's CLIPBOARD).
#include <SDL.h>

#include "platform/clipboard.h"

bool clipboard_put(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool clipboard_get(std::string& out)
{
    out.clear();
    if (!SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    out = text;
    SDL_free(text);
    return !out.empty();
}
