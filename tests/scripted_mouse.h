// The scripted mouse of the headless tests: the points a user presses and the
// clicks, in one vocabulary for every test of the program's screens.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "ui/layout.h"
#include "view/geometry.h"

struct Point {
    int x, y;
};

// The middle of a 125 x 23 button whose top-left corner is (left, top).
constexpr Point button_centre(int left, int top) { return {left + 62, top + 11}; }

constexpr Point RUN_BUTTON = button_centre(PANEL_LEFT, RUN_BUTTON_TOP);
constexpr Point ZOOM_BUTTON = button_centre(PANEL_LEFT, ZOOM_BUTTON_TOP);
constexpr Point SAVE_BUTTON = button_centre(PANEL_LEFT, SAVE_BUTTON_TOP);
constexpr Point LOAD_BUTTON = button_centre(PANEL_LEFT, LOAD_BUTTON_TOP);
constexpr Point CLEAR_BUTTON = button_centre(PANEL_LEFT, CLEAR_BUTTON_TOP);
constexpr Point TWO_RACES_BUTTON = button_centre(PANEL_LEFT, TWO_RACES_BUTTON_TOP);
constexpr Point TURBO_BUTTON = button_centre(PANEL_LEFT, TURBO_BUTTON_TOP);
constexpr Point HELP_BUTTON = button_centre(PANEL_LEFT, HELP_BUTTON_TOP);
constexpr Point EXIT_BUTTON = button_centre(PANEL_LEFT, EXIT_BUTTON_TOP);
constexpr Point SELECTOR{(SELECTOR_LEFT + SELECTOR_RIGHT) / 2, (SELECTOR_TOP + SELECTOR_BOTTOM) / 2};

// The middle of dialog button i.
constexpr Point dialog_button(int i) { return button_centre(DIALOG_COLUMN, dialog_button_top(i)); }

// The screen coordinate inside the square of field column or row c at 1:1,
// origin (0, 0).
constexpr int cell_px(int c) { return VIEW_LEFT + pitch_for_zoom(1) * c + 2; }

// A left click: pressed for three readings, released for two.
inline void click(int x, int y, const char* note = "click")
{
    headless_add(hold(x, y, BUTTON_LEFT, 3, note));
    headless_add(hold(x, y, 0, 2, note));
}
inline void click(Point p, const char* note = "click") { click(p.x, p.y, note); }

// Where the pointer rests while a key is pressed: in the panel column, on
// no button.
constexpr Point AWAY{560, 300};

// A window key pressed as a reading begins, the pointer at p with no
// button held, for two readings.
inline void key_at(WindowKey k, Point p, const char* note = "key")
{
    ScriptStep s = hold(p.x, p.y, 0, 2, note);
    s.window_key = k;
    headless_add(s);
}
inline void key(WindowKey k, const char* note = "key") { key_at(k, AWAY, note); }

// Runs fn at the next reading without answering it; the pointer stays at p
// with the buttons as they are.
inline void at_reading(Point p, std::uint16_t buttons, std::function<void()> fn)
{
    headless_add(hold_until(
        p.x, p.y, buttons,
        [fn = std::move(fn)] {
            fn();
            return true;
        },
        "look"));
}
