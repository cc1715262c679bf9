// Used by the window tests and benchmarks: moves the pointer through the
// XTest extension as a mouse reports it, one motion at a time at a steady
// rate, each motion flushed to the X server on its own.
//   pointer_path line X0 Y0 X1 Y1 PIXELS_PER_S
//       from (X0, Y0) to (X1, Y1) in root pixels, one pixel per motion
//   pointer_path wiggle X0 Y0 X1 Y1 MOTIONS_PER_S SECONDS
//       to and fro between the two points for SECONDS, MOTIONS_PER_S motions
//       a second, each the same step along the line (the line's length is
//       covered in 50 motions)
// Prints the number of motions sent.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
Display* display;
FakeMotion fake_motion;
timespec next_time;

void advance(double seconds)
{
    long ns = next_time.tv_nsec + static_cast<long>(seconds * 1e9);
    next_time.tv_sec += ns / 1'000'000'000L;
    next_time.tv_nsec = ns % 1'000'000'000L;
}

// Sends one motion to (x, y) at its time, then sets the time of the next.
void move_at(int x, int y, double interval)
{
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_time, nullptr);
    fake_motion(display, -1, x, y, 0);
    XFlush(display);
    advance(interval);
}

double seconds_since(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}
}  // namespace

int main(int argc, char** argv)
{
    bool line = argc == 7 && std::strcmp(argv[1], "line") == 0;
    bool wiggle = argc == 8 && std::strcmp(argv[1], "wiggle") == 0;
    if (!line && !wiggle) {
        std::fprintf(stderr,
                     "usage: %s line X0 Y0 X1 Y1 PIXELS_PER_S\n"
                     "       %s wiggle X0 Y0 X1 Y1 MOTIONS_PER_S SECONDS\n",
                     argv[0], argv[0]);
        return 2;
    }
    int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    int x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    double rate = std::atof(argv[6]);
    display = XOpenDisplay(nullptr);
    void* xtst = dlopen("libXtst.so.6", RTLD_LAZY);
    fake_motion = xtst ? reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    if (!display || !fake_motion || rate <= 0) {
        std::fprintf(stderr, "pointer_path: no X display, no XTest or no rate\n");
        return 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &next_time);
    timespec start = next_time;
    long motions = 0;
    if (line) {
        int steps = std::abs(x1 - x0) > std::abs(y1 - y0) ? std::abs(x1 - x0) : std::abs(y1 - y0);
        for (int i = 0; i <= steps; ++i, ++motions) {
            int x = steps ? x0 + static_cast<int>(std::lround(double(x1 - x0) * i / steps)) : x0;
            int y = steps ? y0 + static_cast<int>(std::lround(double(y1 - y0) * i / steps)) : y0;
            move_at(x, y, 1.0 / rate);
        }
    } else {
        double seconds = std::atof(argv[7]);
        constexpr int STEPS = 50;
        for (int i = 0; seconds_since(start) < seconds; ++i, ++motions) {
            int k = i % (2 * STEPS);
            int j = k <= STEPS ? k : 2 * STEPS - k;
            move_at(x0 + (x1 - x0) * j / STEPS, y0 + (y1 - y0) * j / STEPS, 1.0 / rate);
        }
    }
    XSync(display, False);
    std::printf("%ld\n", motions);
    XCloseDisplay(display);
    return 0;
}
