// X errors that only say another client has gone. Xlib's own handler ends the
// program on any error; but a drag source (a file manager) that quits in the
// middle of a drag leaves the window's answer to it with no window to go to,
// and that must not end the game. Every other error ends it.
// Xlib's functions are taken from the copy SDL loads (the same library,
// opened by name) rather than by linking the program to it.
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

void* sdl_xlib_function(SDL_Window* window, const char* name, Display** display)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return nullptr;
    void* function = dlsym(xlib, name);
    dlclose(xlib);  // SDL keeps it loaded, and the function with it
    if (display != nullptr)
        *display = info.info.x11.display;
    return function;
}

// Installed before SDL opens its connections, so that SDL takes this handler
// as the one it found and puts it back when it shuts down: SDL's second
// connection, which only wakes the window's event wait, may still hold an
// error about the window the program has just destroyed when SDL closes it,
// and under the handler Xlib starts with that would end a program that has
// already finished well.
void sdl_forgive_vanished_x_peers()
{
    if (previous_handler != nullptr)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);  // kept open: the handler lives in it
    if (!xlib)
        return;  // no X: nothing to forgive
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set_handler != nullptr)
        previous_handler = set_handler(forgive_vanished_peer);
}
