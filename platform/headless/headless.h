// The headless platform's controls, for tests and benchmarks: scripted input,
// a clock the script drives, and direct looks at screen memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mouse_driver.h"  // the button bits
#include "platform/window.h"

// A position the window system reports, with the buttons held there.
struct Report {
    int x = 0, y = 0;
    std::uint16_t buttons = 0;
};

struct ScriptStep {
    std::vector<Report> reports;      // reported, in order, as the step begins, before
                                      // the step's own position and buttons: what a
                                      // mouse told between two polls
    int x = 0, y = 0;                 // pointer position during the step
    std::uint16_t buttons = 0;        // mouse button bits held (BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE)
    std::uint16_t shift = 0;          // shift bits held (platform/keyboard.h)
    std::uint32_t polls = 1;          // how many polls the step answers
    std::function<bool()> until;      // if set: the step lasts until this holds, tested
                                      // at every poll before it answers
    std::uint32_t max_polls = 50'000'000;  // an until-step that lasts longer fails the test
    std::uint32_t ms_per_poll = 1;    // how far the clock moves at each poll of the step
    std::uint32_t ends_at_ms = 0;     // if set: the step lasts until the clock reads this,
                                      // and a wait (display_wait) during it sleeps no further:
                                      // the next step's input arrives then. A step of a
                                      // number of polls lasts polls x ms_per_poll of the
                                      // clock, polled or slept through; an until-step lets
                                      // a wait sleep on to its end
    std::uint8_t window_key = 0;      // if set: this WindowKey is pressed as the step begins
    const char* dropped_file = nullptr;  // if set: this file is dropped onto the window as
                                         // the step begins (platform/drop.h)
    const char* note = "";            // named in the failure message
};

// Back to power-on: screen memory black, display closed, mouse driver before
// any reset, input queue empty, no script, clock at 0, no polls counted.
void headless_reset();

// Appends a step to the script. Once a script has been given, a poll that
// finds it used up ends the process with a message naming the last step:
// a test never hangs waiting for input that will not come.
void headless_add(const ScriptStep& step);

// Polls answered since the reset; whether steps after the one answering now
// are still to come (a test that ends early leaves some).
std::uint64_t headless_polls();
bool headless_script_left();

// Whether display_open succeeds (true after a reset).
void headless_set_display_available(bool available);
bool headless_display_is_open();

// Calls of display_wait since the reset, and the clock they slept to in all.
std::uint64_t headless_waits();
std::uint64_t headless_ms_waited();

// The window's title as last set (window_set_title), "" after a reset.
const std::string& headless_title();
// What window_say_open said last: "" when nothing is open, or after a reset.
const std::string& headless_open_said();

// Shorthands for common steps.
ScriptStep hold(int x, int y, std::uint16_t buttons, std::uint32_t polls, const char* note = "");
ScriptStep hold_until(int x, int y, std::uint16_t buttons, std::function<bool()> until,
                      const char* note = "");
// Held until the clock reads ms; the clock does not move at its polls, only
// a wait moves it (so a paced run's own waits make the time pass).
ScriptStep hold_till_ms(int x, int y, std::uint16_t buttons, std::uint32_t ms,
                        const char* note = "");
