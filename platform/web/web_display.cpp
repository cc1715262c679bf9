// The page's canvas: opening and closing it, and the poll point. The program
// runs inside the browser's event loop: the browser draws the canvas and
// delivers input only while the program yields, so the poll yields at most
// once per display frame while the program is busy (a run), and waits for
// input, without spinning, while it is not.
#include <algorithm>
#include <cmath>
#include <span>

#include "platform/clock.h"
#include "platform/clock_looks.h"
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
constexpr int HIDDEN_WAIT_MS = 60000;  // woken at once by the page's return

std::uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
double last_yield_ms = 0, last_present_ms = 0, last_activity_ms = 0;

// A run at pace max polls after every generation, a few microseconds apart,
// and a look at the browser's clock is a call out to JavaScript that costs
// about a quarter of a generation: while the pointer is confined, polls that
// follow one another without a wait look at it only as often as
// platform/clock_looks.h says, so that the browser's turn comes at most a
// millisecond or two late.
ClockLooks clock_looks;

bool dirty() { return screen_changed || mouse_driver_pointer_changed || web.damaged; }

// Screen memory in the canvas's R, G, B, A bytes (a little-endian word
// 0xAABBGGRR), with the arrow over it unless the last input was a touch:
// a finger needs no arrow, and one left where it lifted would only hide
// what is under it.
void compose()
{
    std::uint32_t colours[16];
    frame_colours(colours);  // 0xAARRGGBB
    for (std::uint32_t& c : colours)
        c = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    std::uint32_t* out = frame;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            *out++ = colours[screen_pixels[y][x] & 15];
    if (web.touch || !mouse_driver_visible())
        return;
    int px, py;
    mouse_driver_pointer(px, py);
    int left = std::max(px, 0), top = std::max(py, 0);
    int right = std::min(px + ARROW_WIDTH, SCREEN_WIDTH) - 1, bottom = std::min(py + ARROW_HEIGHT, SCREEN_HEIGHT) - 1;
    if (left > right || top > bottom)
        return;
    std::uint32_t* corner = frame + top * SCREEN_WIDTH + left;
    frame_compose_area(corner, SCREEN_WIDTH, left, top, right, bottom);
    for (int y = 0; y <= bottom - top; ++y)
        for (std::uint32_t& p : std::span(corner + y * SCREEN_WIDTH, std::size_t(right - left + 1)))
            p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

void present()
{
    screen_settle();
    screen_changed = false;
    mouse_driver_pointer_changed = false;
    web.damaged = false;
    compose();
    web_canvas_put(frame);
    ++web.presents;
    last_present_ms = web_now_ms();
}

// While the page is hidden the program stops where it is: nothing is drawn
// and nothing is computed, and the time spent so is left out of its clock,
// so that a run resumes on return as if no time had passed.
void pause_while_hidden()
{
    if (!web.hidden)
        return;
    double start = web_clock_now();
    while (web.hidden)
        web_wait(HIDDEN_WAIT_MS);
    web.paused_ms += web_clock_now() - start;
    web.damaged = true;
}

// Applies input and hands window keys and dropped files to the program.
bool apply_input()
{
    bool applied = input_apply();
    window_keys_deliver();
    drop_deliver();
    return applied;
}

// Lets the browser draw and deliver input. take_input: this poll has no
// reading yet, and answers with the input that came meanwhile; otherwise
// that input waits for the next poll (a poll takes one reading).
void give_turn(int ms, bool take_input)
{
    web_store_changed_slots();  // a save between two polls is whole by now
    web_wait(ms);
    web_answer_png_request();
    double now = web_now_ms();
    last_yield_ms = now;
    if (take_input && apply_input())
        last_activity_ms = now;
}

// The same, showing what changed first.
void yield(int ms, bool take_input)
{
    if (dirty())
        present();
    give_turn(ms, take_input);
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
    pause_while_hidden();
    if (mouse_driver_confined() && !clock_look_due(clock_looks)) {
        apply_input();
        return;
    }
    double now = web_now_ms();
    clock_looked(clock_looks, static_cast<std::uint64_t>(now * 1000));
    bool answered = apply_input();
    if (answered || dirty())
        last_activity_ms = now;
    double since_yield = now - last_yield_ms;
    // Run mode confines the pointer: generations follow one another, and the
    // browser gets its turn once a frame, at once.
    if (mouse_driver_confined()) {
        if (since_yield >= FRAME_MS)
            yield(0, !answered);
        return;
    }
    // A new reading: the program has it at once; the browser still gets its
    // turn once a frame, so that it draws and reports further input.
    if (answered) {
        if (since_yield >= FRAME_MS)
            yield(0, false);
        return;
    }
    if (now - last_activity_ms >= IDLE_AFTER_MS) {
        yield(IDLE_WAIT_MS, true);
        return;
    }
    // The user is busy with the program: polls follow the display frames.
    yield(since_yield >= FRAME_MS ? 0 : static_cast<int>(std::ceil(FRAME_MS - since_yield)), true);
}

void display_wait(std::uint32_t until_ms)
{
    if (!web.open)
        return;
    clock_look_next(clock_looks);
    pause_while_hidden();
    auto ms_left = static_cast<std::int32_t>(until_ms - clock_ms());
    if (ms_left <= 0 || input_pending())
        return;  // the caller's next poll takes the waiting input
    double since_present = web_now_ms() - last_present_ms;
    if (dirty()) {
        if (since_present >= FRAME_MS) {  // a frame is due: show it, and go on at once
            yield(0, false);
            return;
        }
        auto frame_due = static_cast<std::int32_t>(std::ceil(FRAME_MS - since_present));
        if (frame_due < ms_left)
            ms_left = frame_due;
    }
    give_turn(ms_left, false);
}
