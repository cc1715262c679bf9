// The wait for the window system's next event. On X it sleeps in poll() on
// the display's connection, after Xlib's own queue has been looked at (and
// the requests sent): SDL's own wait sends the window wake-up messages of
// its own, and one sent while the window is being closed goes to a window
// that is gone, an X error that ends the program. Elsewhere SDL's wait is
// used. Either way the event stays queued for the drain that follows.
#include <poll.h>

#include <cerrno>

#include "platform/sdl/sdl_window.h"

namespace {
using Pending = int (*)(Display*);
using ConnectionNumber = int (*)(Display*);
Display* x_display = nullptr;
Pending x_pending = nullptr;
int x_fd = -1;
}  // namespace

void sdl_wait_start(SDL_Window* window)
{
    x_display = nullptr;
    x_pending = nullptr;
    x_fd = -1;
    Display* display = nullptr;
    auto pending = reinterpret_cast<Pending>(sdl_xlib_function(window, "XPending", &display));
    auto connection = reinterpret_cast<ConnectionNumber>(sdl_xlib_function(window, "XConnectionNumber", nullptr));
    if (pending && connection && display) {
        x_display = display;
        x_pending = pending;
        x_fd = connection(display);
    }
}

bool sdl_wait_event(int timeout_ms)
{
    if (timeout_ms < 0)
        timeout_ms = 0;
    if (x_fd < 0)
        return SDL_WaitEventTimeout(nullptr, timeout_ms) == 1;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return true;
    if (x_pending(x_display) > 0)  // sends what waits to go, reads what has come
        return true;
    pollfd p{x_fd, POLLIN, 0};
    int n = poll(&p, 1, timeout_ms);
    return n > 0 || (n < 0 && errno == EINTR);  // a signal (SIGTERM) is news too
}
