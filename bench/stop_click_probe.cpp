// Used by bench/window_pace.sh: clicks the left button through the XTest
// extension where the pointer is (over "STOP IT !!!" during a run), holding
// it HOLD_MS, and watches the window's pixels in a rectangle (the Run
// button's face, in window pixels) from the press on until they change: the
// label "Запуск" is back (or, for bench/window_input.sh, a clicked cell is
// painted). Prints the milliseconds from the press and from the release to
// that change (the second negative when it came during the hold).
// Usage: stop_click_probe WINDOW X Y WIDTH HEIGHT HOLD_MS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::vector<unsigned long> grab(Display* d, Window w, int x, int y, int width, int height)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            pixels.push_back(XGetPixel(image, i, j));
    XDestroyImage(image);
    return pixels;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s WINDOW X Y WIDTH HEIGHT HOLD_MS\n", argv[0]);
        return 2;
    }
    Window window = std::strtoul(argv[1], nullptr, 0);
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    int width = std::atoi(argv[4]), height = std::atoi(argv[5]), hold_ms = std::atoi(argv[6]);
    Display* d = XOpenDisplay(nullptr);
    void* xtst = dlopen("libXtst.so.6", RTLD_LAZY);
    using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
    auto fake_button = xtst ? reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    if (!d || !fake_button) {
        std::fprintf(stderr, "stop_click_probe: no X display or no XTest\n");
        return 1;
    }
    std::vector<unsigned long> before = grab(d, window, x, y, width, height);
    if (before.empty())
        return 1;
    // Watched from the press on: a change may come while the button is held.
    double pressed = now_ms();
    fake_button(d, 1, True, 0);
    XFlush(d);
    double released = 0;
    for (;;) {
        if (released == 0 && now_ms() - pressed >= hold_ms) {
            released = now_ms();
            fake_button(d, 1, False, 0);
            XFlush(d);
        }
        if (grab(d, window, x, y, width, height) != before)
            break;
        if (now_ms() - pressed > 5000) {
            std::fprintf(stderr, "stop_click_probe: nothing changed within 5 s\n");
            return 1;
        }
        timespec pause{0, 200'000};
        nanosleep(&pause, nullptr);
    }
    double changed = now_ms();
    if (released == 0) {  // changed during the hold: release after it as asked
        timespec rest{0, static_cast<long>((hold_ms - (changed - pressed)) * 1e6)};
        if (rest.tv_nsec > 0)
            nanosleep(&rest, nullptr);
        released = now_ms();
        fake_button(d, 1, False, 0);
        XFlush(d);
    }
    std::printf("%.2f %.2f\n", changed - pressed, changed - released);
    XCloseDisplay(d);
    return 0;
}
