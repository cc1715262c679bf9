// The SDL window backend's shared state, between its few files. Only the
// files of platform/sdl include this header (it includes SDL).
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/display.h"
#include "platform/letterbox.h"

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // 640 x 480, streaming, 32-bit
    SDL_Texture* upscaled = nullptr; // the picture enlarged sharp before a smooth
    int upscaled_by = 0;             // scaling (SCALE_FIT), and by how much
    const char* renderer_name = "";
    Letterbox box{0, 0, 0, 0};       // the picture's place, in output pixels
    float points_to_pixels_x = 1, points_to_pixels_y = 1;  // window units to output pixels
    bool damaged = false;            // the window must be drawn again (exposed, resized)
    bool quit = false;               // the window was closed or the process told to end
    std::uint64_t presents = 0;
    std::uint64_t present_us = 0;    // time spent in sdl_present, in all
};
extern SdlWindow sdl;

// The settings the window was opened with, brought up to date as the user
// resizes it or toggles full screen; they outlive the window.
extern WindowSettings sdl_settings;

// Creates the renderer for the window: SDL's software renderer (without a
// window texture) when OpenGL could only run in software, the default one
// otherwise. Null on failure.
SDL_Renderer* sdl_create_renderer(SDL_Window* window);

// On X: an error that only says a window is gone (a drag source that quit
// mid-drag, or the program's own window when SDL's wake-up message reaches
// it after it closed) does not end the program; every other one does. Called
// before SDL starts its video, so that it stays in force until SDL is done.
void sdl_forgive_vanished_x_peers();

// An Xlib function from the copy SDL has loaded, and the window's X
// display; null when the window is not on X. (Display as Xlib names it,
// without its headers here.)
typedef struct _XDisplay Display;
void* sdl_xlib_function(SDL_Window* window, const char* name, Display** display);

// Reads the window's and the output's size again and places the picture.
void sdl_place_picture();

// Converts screen memory with the pointer into the texture and shows it:
// all of it when whole (the window was exposed or resized), otherwise, where
// it can, only what changed since the last present.
void sdl_present(bool whole);

// Turns one SDL event into input queue events or window state.
void sdl_handle_event(const SDL_Event& event);

// Forgets held keys and buttons (the window is being opened or lost focus).
void sdl_release_input();

// The title the window is given when it opens (the last one set).
const char* sdl_title();
// A title set since the window was last given one; the poll gives it
// (sdl_give_title) at most once a display frame.
extern bool sdl_title_waiting;
void sdl_give_title();
// Before the video subsystem starts: lets Xlib take titles as UTF-8, so that
// the window manager shows them as text (with the "C" locale SDL can only
// write the title's bytes as Latin-1).
void sdl_use_utf8_titles();

// The wait for the window system's next event (platform/sdl/sdl_wait.cpp):
// set up once the window is open; then true when an event has come within
// timeout_ms (or a signal), the event left for SDL to fetch.
void sdl_wait_start(SDL_Window* window);
bool sdl_wait_event(int timeout_ms);

// Microseconds of a monotonic clock: cheap (no system call on Linux).
std::uint64_t sdl_now_us();
