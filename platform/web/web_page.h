// The browser backend's shared state, between its few files. Only the files
// of platform/web include this header.
#pragma once
#include <cstdint>

struct WebPage {
    bool open = false;       // between display_open and display_close
    bool damaged = false;    // the canvas must be drawn again (page shown, resized)
    bool hidden = false;     // the page is not shown (another tab, minimised)
    bool touch = false;      // the last pointer input was a touch: no arrow drawn
    double paused_ms = 0;    // time spent paused while hidden, left out of the clock
    std::uint64_t presents = 0;
};
extern WebPage web;

// Milliseconds of the browser's monotonic clock (performance.now), without
// the time the page spent hidden: the program lives as if it had not passed.
double web_now_ms();
// The browser's clock itself, pauses included.
double web_clock_now();

// Registers the page's pointer, key and focus events with the input queue.
void web_listen();
// Forgets held keys and buttons (the page lost focus).
void web_release_input();

// Functions of the page's script (platform/web/web_library.js).
extern "C" {
// Hands a 640 x 480 frame of RGBA bytes to the page, which draws it at its
// next display frame (requestAnimationFrame).
void web_canvas_put(const std::uint32_t* rgba);
// Gives the browser its turn: returns after ms milliseconds, or as soon as an
// input event arrives; 0 returns at the browser's next free moment.
void web_wait(int ms);
// Ends a web_wait early, once the event being handled has been queued.
void web_wake();
// Stores slot files that changed since the last call in the browser's storage.
void web_store_changed_slots();
// Tells the page that the program has ended.
void web_page_closed();
// Shows the window's title (UTF-8) in the page, under the canvas.
void web_show_title(const char* utf8);
// Starts the canvas's pointer events (platform/web/web_pointer.js).
void web_pointer_listen();
// True while the keyboard's keys belong to the program: the canvas has the
// focus, or nothing on the page has it.
int web_keys_for_program();
// True while the page is hidden.
int web_page_hidden();
}
