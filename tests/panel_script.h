// Scripted user actions on the control panel, for the headless tests.
#pragma once
#include <cstdint>

#include "platform/headless/headless.h"
#include "platform/input.h"

// Centres of the panel buttons.
struct PanelPoint {
    int x, y;
};
constexpr PanelPoint RUN_BUTTON{550, 15}, ZOOM_BUTTON{550, 47}, SAVE_BUTTON{550, 79},
    LOAD_BUTTON{550, 111}, CLEAR_BUTTON{550, 143}, TWO_RACES_BUTTON{550, 175},
    TURBO_BUTTON{550, 207}, HELP_BUTTON{550, 421}, EXIT_BUTTON{550, 453}, SELECTOR{550, 310};

// A left click: pressed for three polls, released for two.
inline void click(int x, int y, const char* note = "click")
{
    headless_add(hold(x, y, BUTTON_LEFT, 3, note));
    headless_add(hold(x, y, 0, 2, note));
}
inline void click(PanelPoint p, const char* note = "click") { click(p.x, p.y, note); }

// The screen point inside the square of field cell (cx, cy) at 1:1, origin (0, 0).
inline int cell_px(int c) { return 40 + 4 * c + 2; }
