// The real window for a benchmark of the window backend: opened once per
// process, painted light grey, the mouse reset and its arrow shown; the
// renderer SDL chose is printed on standard error.
#pragma once
#include <cstdio>

#include "platform/mouse_driver.h"
#include "platform/sdl/window_stats.h"
#include "ui/graphics.h"

inline void open_window_once()
{
    static bool opened = false;
    if (opened)
        return;
    std::int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setfillstyle(SOLID_FILL, 7);
    bar(0, 0, 639, 479);  // ends the program with the graphics error if no display opened
    std::int16_t status, buttons;
    mouse_driver_reset(status, buttons);
    mouse_driver_show();
    opened = true;
    std::fprintf(stderr, "renderer: %s\n", window_renderer_name());
}
