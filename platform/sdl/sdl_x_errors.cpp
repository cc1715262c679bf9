// X errors that only say another client has gone. Xlib's own handler ends the
// program on any error; but a drag source (a file manager) that quits in the
// middle of a drag leaves the window's answer to it with no window to go to,
// and that must not end the game. Every other error still ends it as before.
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/sdl/sdl_window.h"

namespace {
constexpr unsigned char SEND_EVENT_REQUEST = 25;  // X_SendEvent in the X protocol

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler previous_handler = nullptr;

int forgive_vanished_peer(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == SEND_EVENT_REQUEST)
        return 0;  // a message to a window that no longer exists: nobody is left to tell
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
}  // namespace

void sdl_forgive_vanished_x_peers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL has loaded Xlib already; its handler is set through it rather
    // than by linking the program to it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set_handler != nullptr && previous_handler == nullptr)
        previous_handler = set_handler(forgive_vanished_peer);
    dlclose(xlib);  // SDL keeps it loaded
}
