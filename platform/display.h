// Presentation of screen memory: a desktop window (platform/sdl), a canvas in
// a web page (platform/web) or nothing at all (platform/headless, for tests).
// One of them is linked in.
#pragma once
#include <cstdint>

// How the picture fills the window.
constexpr int SCALE_WHOLE = 0;  // the largest whole multiple that fits (the default)
constexpr int SCALE_FIT = -1;   // the largest picture that fits, at any size: scaled up
                                // by the next whole number, sharp, then down smoothly
                                // (N > 0: N times, or the largest whole scale below that
                                // fits)

// No backend opens a window wider or higher than this (SDL refuses to).
constexpr int WINDOW_SIDE_MOST = 16384;

// The window as the user set it up.
struct WindowSettings {
    int width = 0, height = 0;  // the window's size when not full screen, in window
                                // units; 0 x 0: chosen by the scale and the desktop
    bool full_screen = false;
    int scale = SCALE_WHOLE;
};

// Given before display_open: the window opens with these settings.
void display_configure(const WindowSettings& settings);
// The settings as they stand: the windowed size the user left, full screen
// or not. After display_close, as they stood when it closed.
WindowSettings display_settings();

// Opens the presentation. False when no real display can be had (no X or
// Wayland server: an invisible off-screen driver does not count); the window
// backend then says so on standard error, with the reason and a hint.
bool display_open();

// Closes the presentation; the desktop is as it was before display_open.
void display_close();

// The poll point. Called by every read of an input service (mouse driver
// function 3, the shift state), never by the program itself. It drains the
// window's events into the input queue and takes the next reading from it
// (platform/input.h), and presents screen memory when it or the pointer
// changed and a display frame is due. A poll with no new reading to give
// sleeps in the window system's wait until input arrives or a changed
// screen's frame is due, whatever happened just before: a program waiting
// for the user costs no CPU, however much the pointer moves. While the
// pointer is confined to less than the whole screen (run mode) it never
// waits: generations follow one another without delay.
// When the window has been closed or the process was asked to terminate,
// the program ends here (status 0), as after Exit. Window keys pushed since
// the last poll go to their handler here (platform/window.h).
void display_poll();

// The wait of a paced run: sleeps until the clock (platform/clock.h) reads
// until_ms, or sooner when input arrives or a changed screen's display frame
// is due (it presents it). It returns at once when that time has come. The
// caller polls after it and calls it again until its time has come, so the
// program never spins and input keeps its pace while it waits.
void display_wait(std::uint32_t until_ms);
