// Used by tests/window/drop_test.sh: drops a file onto a window the way a
// file manager does, through the X drag-and-drop protocol (XDND): it offers
// the file's URI as "text/uri-list" over the window's point (X, Y), drops it
// when the window accepts, hands over the URI when the window asks for it,
// and waits until the window says it has finished.
// Prints "accepted" or "refused" (the window's answer to the position).
// With --vanish it offers the file and quits at once, before the window can
// answer, as a file manager that is closed in the middle of a drag.
// Usage: xdnd_drop [--vanish] WINDOW X Y PATH
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
Display* display;
Atom xa(const char* name) { return XInternAtom(display, name, False); }

void send_message(Window target, Window source, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

// The next event, or false after timeout_ms without one.
bool next_event(XEvent& e, int timeout_ms)
{
    for (int waited = 0; !XPending(display); waited += 10) {
        if (waited >= timeout_ms)
            return false;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 10);
    }
    XNextEvent(display, &e);
    return true;
}

// "file:///a%20b" for "/a b": the bytes a URI may hold as they are, the rest %-escaped.
std::string file_uri(const char* path)
{
    std::string uri = "file://";
    for (const char* p = path; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::strchr("/-._~", c) || (c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'z'))
            uri += static_cast<char>(c);
        else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "\r\n";
}
}  // namespace

int main(int argc, char** argv)
{
    const bool vanish = argc == 6 && std::strcmp(argv[1], "--vanish") == 0;
    if (vanish)
        ++argv, --argc;
    if (argc != 5) {
        std::fprintf(stderr, "usage: xdnd_drop [--vanish] WINDOW X Y PATH\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xdnd_drop: no display\n");
        return 1;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const std::string uri = file_uri(argv[4]);
    const Atom aware = xa("XdndAware"), selection = xa("XdndSelection"), uri_list = xa("text/uri-list");
    const Atom copy = xa("XdndActionCopy");

    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) !=
            Success ||
        count == 0) {
        std::fprintf(stderr, "xdnd_drop: the window does not take drops (no XdndAware)\n");
        return 1;
    }
    const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<Atom*>(data)));
    XFree(data);

    const Window root = DefaultRootWindow(display);
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, source, CurrentTime);
    int root_x, root_y;
    Window child;
    XTranslateCoordinates(display, target, root, std::atoi(argv[2]), std::atoi(argv[3]), &root_x, &root_y, &child);

    send_message(target, source, xa("XdndEnter"), version << 24, static_cast<long>(uri_list), 0, 0);
    send_message(target, source, xa("XdndPosition"), 0, (long(root_x) << 16) | root_y, CurrentTime,
                 static_cast<long>(copy));
    if (vanish) {
        XCloseDisplay(display);  // the source window goes with the connection
        return 0;
    }
    bool accepted = false, answered = false, finished = false, dropped = false;
    XEvent e;
    while (!finished && next_event(e, 5000)) {
        if (e.type == ClientMessage && e.xclient.message_type == xa("XdndStatus")) {
            answered = true;
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!accepted)
                break;
            if (!dropped) {
                send_message(target, source, xa("XdndDrop"), 0, CurrentTime, 0, 0);
                dropped = true;
            }
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = None;
            if (r.target == uri_list) {
                XChangeProperty(display, r.requestor, r.property, uri_list, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
                reply.xselection.property = r.property;
            }
            XSendEvent(display, r.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == xa("XdndFinished")) {
            finished = true;
        }
    }
    if (!answered) {
        std::fprintf(stderr, "xdnd_drop: the window did not answer\n");
        return 1;
    }
    if (accepted && !finished) {
        std::fprintf(stderr, "xdnd_drop: the window did not finish the drop\n");
        return 1;
    }
    std::puts(accepted ? "accepted" : "refused");
    XCloseDisplay(display);
    return 0;
}
