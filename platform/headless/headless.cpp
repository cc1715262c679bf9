// The headless platform: no window, input from a script, a scripted clock.
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/drop.h"
#include "platform/input.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {
std::vector<ScriptStep> script;
std::size_t step_index = 0;       // the step answering polls now
std::uint64_t polls_in_step = 0;  // polls the current step has answered
bool step_started = false;
std::uint64_t poll_count = 0;
std::uint32_t now_ms = 0;
bool display_available = true;
bool display_is_open = false;
std::uint16_t held_buttons = 0;
std::uint16_t held_shift = 0;  // the shift bits the script gave last
std::uint64_t wait_count = 0, ms_waited = 0;
std::string title;
std::string open_said;  // window_say_open

// A position and the buttons held there.
void report(int x, int y, std::uint16_t buttons)
{
    input_motion(x, y);
    for (std::uint16_t bit : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE})
        if ((held_buttons & bit) != (buttons & bit))
            input_button(bit, (buttons & bit) != 0);
    held_buttons = buttons;
}

void start_step(const ScriptStep& s)
{
    // A change of the modifiers first, as a user holds Shift before pressing
    // a button with it: the reading that sees the press sees the shift too.
    if (s.shift != held_shift)
        input_shift(s.shift);
    held_shift = s.shift;
    for (const Report& r : s.reports)
        report(r.x, r.y, r.buttons);
    report(s.x, s.y, s.buttons);
    if (s.window_key)
        window_key_push(static_cast<WindowKey>(s.window_key));
    if (s.dropped_file)
        drop_push(s.dropped_file);
    polls_in_step = 0;
    step_started = true;
}

[[noreturn]] void script_ran_out()
{
    const char* last = script.empty() ? "" : script.back().note;
    std::fprintf(stderr,
                 "headless: the input script ran out at poll %llu (last step: \"%s\", "
                 "%zu steps)\n",
                 static_cast<unsigned long long>(poll_count), last, script.size());
    std::fflush(stderr);
    std::_Exit(3);
}

// Moves to the step that answers this poll.
void advance_script()
{
    for (;;) {
        if (step_index >= script.size())
            script_ran_out();
        ScriptStep& s = script[step_index];
        if (!step_started)
            polls_in_step = 0;
        bool done = s.ends_at_ms ? now_ms >= s.ends_at_ms
                    : s.until    ? s.until()
                                 : polls_in_step >= s.polls;
        // A step's input arrives as it begins; a step that lasts until a
        // condition or a time and is over before it answers a poll says
        // nothing (a step of 0 polls is input between two polls).
        if (!step_started && (!done || (!s.ends_at_ms && !s.until)))
            start_step(s);
        if (s.until && !done && polls_in_step >= s.max_polls) {
            std::fprintf(stderr, "headless: step \"%s\" did not end within %u polls\n", s.note,
                         s.max_polls);
            std::fflush(stderr);
            std::_Exit(3);
        }
        if (!done)
            return;
        ++step_index;
        step_started = false;
    }
}
}  // namespace

void headless_reset()
{
    std::memset(screen_pixels, 0, sizeof screen_pixels);
    screen_changed = false;
    input_reset();
    mouse_driver_power_on();
    script.clear();
    step_index = 0;
    polls_in_step = 0;
    step_started = false;
    poll_count = 0;
    now_ms = 0;
    display_available = true;
    display_is_open = false;
    held_buttons = 0;
    held_shift = 0;
    wait_count = ms_waited = 0;
    title.clear();
    open_said.clear();
    window_set_key_handler(nullptr);
}

void headless_add(const ScriptStep& step) { script.push_back(step); }
std::uint64_t headless_polls() { return poll_count; }
bool headless_script_left() { return step_index + 1 < script.size(); }
void headless_set_display_available(bool available) { display_available = available; }
bool headless_display_is_open() { return display_is_open; }
std::uint64_t headless_waits() { return wait_count; }
std::uint64_t headless_ms_waited() { return ms_waited; }
const std::string& headless_title() { return title; }
void window_set_title(const char* utf8) { title = utf8; }

void window_say_open(const char* utf8) { open_said = utf8 ? utf8 : ""; }
const std::string& headless_open_said() { return open_said; }

ScriptStep hold(int x, int y, std::uint16_t buttons, std::uint32_t polls, const char* note)
{
    ScriptStep s;
    s.x = x, s.y = y, s.buttons = buttons, s.polls = polls, s.note = note;
    return s;
}

ScriptStep hold_until(int x, int y, std::uint16_t buttons, std::function<bool()> until,
                      const char* note)
{
    ScriptStep s;
    s.x = x, s.y = y, s.buttons = buttons, s.until = std::move(until), s.note = note;
    return s;
}

ScriptStep hold_till_ms(int x, int y, std::uint16_t buttons, std::uint32_t ms, const char* note)
{
    ScriptStep s = hold(x, y, buttons, 1, note);
    s.ends_at_ms = ms;
    s.ms_per_poll = 0;
    return s;
}

// Kept as given: there is no window for the user to change them in.
WindowSettings window_settings;

void display_configure(const WindowSettings& settings) { window_settings = settings; }
WindowSettings display_settings() { return window_settings; }

bool display_open()
{
    display_is_open = display_available;
    return display_is_open;
}

void display_close() { display_is_open = false; }

void display_poll()
{
    ++poll_count;
    if (!script.empty()) {
        advance_script();
        now_ms += script[step_index].ms_per_poll;
        ++polls_in_step;
    }
    input_apply();
    window_keys_deliver();
    drop_deliver();
    screen_changed = false;  // nothing to present to
    mouse_driver_pointer_changed = false;
}

// Sleeps on the scripted clock: straight to until_ms, unless the step
// answering now ends sooner, when the next step's input arrives: at its
// ends_at_ms, or, for a step of a number of polls, when those polls would
// have passed at its ms_per_poll.
void display_wait(std::uint32_t until_ms)
{
    ++wait_count;
    std::uint32_t to = until_ms;
    bool counted = false;  // a step of a number of polls: the wait uses some up
    if (step_index < script.size()) {
        const ScriptStep& s = script[step_index];
        std::uint32_t step_end = to;
        if (s.ends_at_ms != 0) {
            step_end = s.ends_at_ms;
        } else if (!s.until) {
            std::uint64_t left = s.polls > polls_in_step ? s.polls - polls_in_step : 0;
            step_end = now_ms + static_cast<std::uint32_t>(left * s.ms_per_poll);
            counted = true;
        }
        if (static_cast<std::int32_t>(step_end - to) < 0)
            to = step_end;
    }
    if (static_cast<std::int32_t>(to - now_ms) > 0) {
        std::uint32_t slept = to - now_ms;
        ms_waited += slept;
        now_ms = to;
        if (counted)  // slept through as many of the step's polls as that time holds
            polls_in_step += slept / script[step_index].ms_per_poll;
    }
}

std::uint32_t clock_ms() { return now_ms; }
