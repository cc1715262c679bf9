// The browser backend's shared state, between its few files. Only the files
// of platform/web include this header.
#pragma once
#include <cstddef>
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
// Writes the screen as PNG for the page when it has asked for it
// (platform/web/web_png_request.cpp); called at the poll, after the wait.
void web_answer_png_request();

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
// Tells the page which dialog or page of the program is open (nullptr: none).
void web_say_open(const char* utf8);
// Starts the canvas's pointer events (platform/web/web_pointer.js).
void web_pointer_listen();
// True while the keyboard's keys belong to the program: the canvas has the
// focus, or nothing on the page has it.
int web_keys_for_program();
// True while the page is hidden.
int web_page_hidden();
// The browser's compression, for PNG files: web_deflate suspends the
// program until the browser has answered. The zlib stream of n
// bytes: its size, or -1 when the browser could not compress;
// web_deflated_take then copies it to out.
int web_deflate(const std::uint8_t* bytes, std::size_t n);
void web_deflated_take(std::uint8_t* out);
// True while the page waits for the screen as PNG; web_png_answer hands it
// the path of the file written, or "" when none could be.
int web_png_asked();
void web_png_answer(const char* path);
}
