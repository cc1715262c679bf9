// The page's canvas: opening and closing it, and the poll point. The program
// runs inside the browser's event loop: the browser draws the canvas and
// delivers input only while the program yields, so the poll yields at most
// once per display frame while the program is busy (a run), and waits for
// input, without spinning, while it is not.
#include <cmath>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/drop.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

WebPage web;

namespace {
constexpr double FRAME_MS = 1000.0 / 60;  // one display frame
// Nothing drawn and no input for this long: the program waits for the user,
// and a poll may wait for the next event or the timeout.
constexpr double IDLE_AFTER_MS = 250;
constexpr int IDLE_WAIT_MS = 500;

std::uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
double last_yield_ms = 0, last_present_ms = 0, last_activity_ms = 0;

bool dirty() { return screen_changed || mouse_driver_pointer_changed || web.damaged; }

void present()
{
    screen_changed = false;
    mouse_driver_pointer_changed = false;
    web.damaged = false;
    frame_compose(frame, SCREEN_WIDTH);
    // 0xAARRGGBB words to the canvas's R, G, B, A bytes (a little-endian word 0xAABBGGRR).
    for (std::uint32_t& p : frame)
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    web_canvas_put(frame);
    ++web.presents;
    last_present_ms = web_now_ms();
}

// Applies input and hands window keys and dropped files to the program.
bool apply_input()
{
    bool applied = input_apply();
    window_keys_deliver();
    drop_deliver();
    return applied;
}

// Lets the browser draw and deliver input, and applies the input that came
// meanwhile, so that this poll answers with it.
void give_turn(int ms)
{
    web_store_changed_slots();  // a save between two polls is whole by now
    web_wait(ms);
    double now = web_now_ms();
    last_yield_ms = now;
    if (apply_input())
        last_activity_ms = now;
}

// The same, showing what changed first.
void yield(int ms)
{
    if (dirty())
        present();
    give_turn(ms);
}
}  // namespace

// The page sizes and scales the canvas itself (sharp, whole multiples, full
// screen from its button); the settings are kept as given.
namespace {
WindowSettings window_settings;
}

void display_configure(const WindowSettings& settings) { window_settings = settings; }
WindowSettings display_settings() { return window_settings; }

bool display_open()
{
    web.open = true;
    web.damaged = true;
    web_listen();
    web_release_input();
    double now = web_now_ms();
    last_yield_ms = last_present_ms = now - FRAME_MS;
    last_activity_ms = now;
    return true;
}

void display_close()
{
    if (!web.open)
        return;
    web.open = false;
    web_store_changed_slots();
    web_page_closed();
}

void display_poll()
{
    if (!web.open) {  // closed (after closegraph): input only, nothing to show
        apply_input();
        return;
    }
    double now = web_now_ms();
    if (apply_input() || dirty())
        last_activity_ms = now;
    double since_yield = now - last_yield_ms;
    // Run mode confines the pointer: generations follow one another, and the
    // browser gets its turn once a frame, at once.
    if (mouse_driver_confined()) {
        if (since_yield >= FRAME_MS)
            yield(0);
        return;
    }
    if (input_pending())
        return;  // a second change of a button waits for the next poll
    if (now - last_activity_ms >= IDLE_AFTER_MS) {
        yield(IDLE_WAIT_MS);
        return;
    }
    // The user is busy with the program: polls follow the display frames.
    yield(since_yield >= FRAME_MS ? 0 : static_cast<int>(std::ceil(FRAME_MS - since_yield)));
}

void display_wait(std::uint32_t until_ms)
{
    if (!web.open)
        return;
    auto ms_left = static_cast<std::int32_t>(until_ms - clock_ms());
    if (ms_left <= 0)
        return;
    double since_present = web_now_ms() - last_present_ms;
    if (dirty()) {
        if (since_present >= FRAME_MS) {  // a frame is due: show it, and go on at once
            yield(0);
            return;
        }
        auto frame_due = static_cast<std::int32_t>(std::ceil(FRAME_MS - since_present));
        if (frame_due < ms_left)
            ms_left = frame_due;
    }
    give_turn(ms_left);
}
