// The desktop window: opening and closing it, and the poll point that keeps
// it up to date, presents at most once per display frame and sleeps when the
// program is idle.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock_looks.h"
#include "platform/display.h"
#include "platform/drop.h"
#include "platform/input.h"
#include "platform/letterbox.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window.h"
#include "words/words.h"

SdlWindow sdl;
WindowSettings sdl_settings;

namespace {
// Asking the window system for events costs microseconds; run mode polls
// far more often than that, so while it runs events are fetched at most
// once this often.
constexpr std::uint64_t PUMP_EVERY_US = 1000;
// With nothing drawn, a wait for input ends after this long at the latest
// (a title notice that runs out is seen then). Input and SIGTERM wake it at
// once.
constexpr int IDLE_WAIT_MS = 500;
// A mouse may report a thousand times a second, and each wake costs tens of
// microseconds: a wait wakes at most this often, what came in between taken
// together (each position still its own reading). A press is seen a few
// milliseconds later at most, well within a display frame.
constexpr std::uint64_t WAKE_EVERY_US = 4000;

std::uint64_t frame_us = 1'000'000 / 60;  // one display frame
std::uint64_t last_pump_us = 0, last_present_us = 0, last_wake_us = 0, last_title_us = 0;
// Run mode polls after every generation, which on a settled field takes
// less time than a look at the clock: those polls look at it as often as
// platform/clock_looks.h says, which is enough for the frames and the events.
ClockLooks clock_looks;

void read_frame_rate()
{
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdl.window);
    int hz = 60;  // a virtual screen may not say
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    frame_us = 1'000'000u / std::uint64_t(hz);
}

void drain_events()
{
    SDL_PumpEvents();
    SDL_Event events[64];
    int n;
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < n; ++i) {
            if (events[i].type == SDL_WINDOWEVENT &&
                events[i].window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                read_frame_rate();
            sdl_handle_event(events[i]);
        }
}

// Closing the window (or SIGTERM, which SDL turns into the same event) ends
// the program here, between two of its steps, as Exit would.
void end_if_asked()
{
    if (!sdl.quit)
        return;
    display_close();
    std::exit(0);
}

bool real_video_driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void destroy_all()
{
    if (sdl.upscaled)
        SDL_DestroyTexture(sdl.upscaled);
    if (sdl.texture)
        SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer)
        SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window)
        SDL_DestroyWindow(sdl.window);
    sdl = SdlWindow{};
    SDL_Quit();
}
// The graphics error that follows on standard output says only that there
// is no screen; this line says why, for the user at a terminal: the
// windowing library's reason and what to look at.
bool no_window(const char* reason)
{
    const char* display = std::getenv("DISPLAY");
    const MessageWords& say = words().say;
    char hint[600];
    if (display && *display)
        std::snprintf(hint, sizeof hint, say.display_not_answering, display);
    else
        std::snprintf(hint, sizeof hint, "%s", say.display_not_set);
    std::fprintf(stderr, "life: ");
    std::fprintf(stderr, say.no_window, reason && *reason ? reason : say.no_window_reason_unknown, hint);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return false;
}

// Opens SDL's video with a driver that shows a window: each in SDL's order
// but the invisible ones, so that SDL never settles on an off-screen driver
// and the reason the first one (X) gave is kept for the message. Wayland is
// not tried when nothing names a Wayland session (its library would only
// print an error of its own). A driver the user names in SDL_VIDEODRIVER is
// the only one tried.
bool open_video(std::string& reason)
{
    sdl_forgive_vanished_x_peers();
    if (std::getenv("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        reason = SDL_GetError();
        return false;
    }
    bool wayland_named = std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR");
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev" ||
            (name == "wayland" && !wayland_named))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        if (reason.empty())
            reason = SDL_GetError();
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    return false;
}

// The window's size and place at start-up: as the user left it, else the
// scale asked for, else twice the screen when the desktop has room for it;
// always reduced to what fits the desktop's usable area, and placed in it.
// A scale asked for that does not fit is said to be reduced.
StartWindow start_window()
{
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        area = {0, 0, 0, 0};
    StartWindow w = letterbox_start_window(sdl_settings, area.x, area.y, area.w, area.h);
    if (w.scale_taken > 0 && w.scale_taken < sdl_settings.scale) {
        std::fprintf(stderr, "life: ");
        std::fprintf(stderr, words().say.scale_does_not_fit, sdl_settings.scale, area.w, area.h,
                     w.scale_taken);
        std::fputc('\n', stderr);
    }
    if (area.w <= 0) {
        w.x = int(SDL_WINDOWPOS_CENTERED);
        w.y = int(SDL_WINDOWPOS_CENTERED);
    }
    return w;
}
}  // namespace

void display_configure(const WindowSettings& settings) { sdl_settings = settings; }

WindowSettings display_settings() { return sdl_settings; }

bool display_open()
{
    sdl_use_utf8_titles();
    std::string reason;
    if (!open_video(reason))
        return no_window(reason.c_str());
    if (!real_video_driver()) {  // an invisible window is no display
        destroy_all();
        const char* driver = SDL_GetCurrentVideoDriver();
        char why[300];
        std::snprintf(why, sizeof why, words().say.driver_shows_no_windows, driver ? driver : "?");
        return no_window(why);
    }
    const StartWindow start = start_window();
    const int width = start.width, height = start.height;
    // Hidden until its renderer is made: an OpenGL renderer makes SDL create
    // the window again, and a shown window would appear, vanish and appear.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (sdl_settings.full_screen)  // the desktop's own mode, never another resolution
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window = SDL_CreateWindow(sdl_title(), start.x, start.y, width, height, flags);
    if (sdl.window) {
        sdl.renderer = sdl_create_renderer(sdl.window);
    }
    if (sdl.renderer) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // sharp pixels
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    if (!sdl.texture) {
        reason = SDL_GetError();
        destroy_all();
        return no_window(reason.c_str());
    }
    // What is kept at exit is the size the window has, not one asked for.
    sdl_settings.width = width;
    sdl_settings.height = height;
    SDL_ShowWindow(sdl.window);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl.renderer, &info) == 0)
        sdl.renderer_name = info.name;
    sdl_wait_start(sdl.window);
    SDL_ShowCursor(SDL_DISABLE);  // over the window the driver's arrow is the pointer
    SDL_StopTextInput();
    sdl_place_picture();
    read_frame_rate();
    sdl_release_input();
    sdl.damaged = true;
    std::uint64_t now = sdl_now_us();
    last_pump_us = now;
    last_present_us = now - frame_us;
    return true;
}

void display_close()
{
    if (sdl.window)
        destroy_all();
}

namespace {
// Presents what changed since the last present (all of it after damage)
// and takes the changes as shown.
void present_changes(std::uint64_t now)
{
    screen_settle();
    const bool whole = sdl.damaged;
    screen_changed = false;
    mouse_driver_pointer_changed = false;
    sdl.damaged = false;
    sdl_present(whole);
    last_present_us = now;
}
}  // namespace

namespace {
bool dirty() { return screen_changed || mouse_driver_pointer_changed || sdl.damaged; }

// Presents the changed screen when its frame is due, and gives the window a
// new title when one is due.
void present_if_due(std::uint64_t now)
{
    if (dirty() && now - last_present_us >= frame_us)
        present_changes(now);
    if (sdl_title_waiting && now - last_title_us >= frame_us) {
        sdl_give_title();
        last_title_us = now;
    }
}

// Microseconds until present_if_due has something to do; -1 for nothing.
std::int64_t next_due_us(std::uint64_t now)
{
    std::int64_t due = -1;
    auto take = [&](std::uint64_t last) {
        std::int64_t left = std::int64_t(last + frame_us) - std::int64_t(now);
        left = left < 0 ? 0 : left;
        if (due < 0 || left < due)
            due = left;
    };
    if (dirty())
        take(last_present_us);
    if (sdl_title_waiting)
        take(last_title_us);
    return due;
}

// Hands what the poll applied to the program's handlers; ends the program
// when it was asked to.
void deliver()
{
    end_if_asked();
    window_keys_deliver();
    drop_deliver();
}

// Sleeps in the window system's wait until an event arrives or, when the
// screen has changed, until its display frame is due; then takes the next
// reading and presents what is due.
void wait_for_input(std::uint64_t now)
{
    present_if_due(now);
    int timeout_ms = IDLE_WAIT_MS;
    if (std::int64_t due = next_due_us(now); due >= 0)
        timeout_ms = static_cast<int>((due + 999) / 1000);
    if (sdl_wait_event(timeout_ms)) {
        std::uint64_t woke = sdl_now_us();
        if (woke - last_wake_us < WAKE_EVERY_US)
            SDL_Delay(static_cast<Uint32>((last_wake_us + WAKE_EVERY_US - woke + 999) / 1000));
        last_wake_us = sdl_now_us();
        drain_events();
    }
    now = sdl_now_us();
    last_pump_us = now;
    input_apply();
    deliver();
    present_if_due(now);
}
}  // namespace

// Blocks, never spins: a poll that has a reading to give (input applied,
// or more waiting) returns at once; otherwise it sleeps until input arrives
// or a changed screen's frame is due, whatever happened just before. Run
// mode confines the pointer and is never slowed down: it only presents,
// and looks at the clock only every so many polls.
void display_poll()
{
    if (!sdl.window) {  // closed (after closegraph): input only, nothing to show
        input_apply();
        return;
    }
    if (mouse_driver_confined() && !clock_look_due(clock_looks)) {
        input_apply();
        deliver();
        return;
    }
    std::uint64_t now = sdl_now_us();
    clock_looked(clock_looks, now);
    if (!input_pending() && now - last_pump_us >= PUMP_EVERY_US) {
        drain_events();
        last_pump_us = now;
    }
    bool answered = input_apply();
    deliver();
    if (answered || mouse_driver_confined()) {
        present_if_due(now);
        return;
    }
    wait_for_input(now);
}

void display_wait(std::uint32_t until_ms)
{
    if (!sdl.window)
        return;
    clock_look_next(clock_looks);  // time passes: the next poll looks at the clock
    std::uint64_t now = sdl_now_us();
    auto ms_left = static_cast<std::int32_t>(until_ms - static_cast<std::uint32_t>(now / 1000u));
    if (ms_left <= 0)
        return;
    // Microseconds until the clock reads until_ms.
    std::int64_t left_us = std::int64_t(ms_left) * 1000 - std::int64_t(now % 1000u);
    std::int64_t due = next_due_us(now);
    if (due == 0) {  // a frame or a title is due: shown, and the caller goes on
        present_if_due(now);
        return;
    }
    if (due > 0 && due < left_us)
        left_us = due;
    int timeout_ms = static_cast<int>((left_us + 999) / 1000);
    if (sdl_wait_event(timeout_ms)) {
        drain_events();
        last_pump_us = sdl_now_us();
    }
}
