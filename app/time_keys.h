// The keys that move through time, change the field, show the key page and
// the plot and press the panel's buttons (the window keys of
// platform/window.h from WINDOW_KEY_RUN on). The control loop acts on them
// while it waits for input; during a run only Space, S and G act; a dialog
// takes them for itself (ui/dialog_keys.h).
#pragma once
#include <cstdint>

#include "app/panel_buttons.h"
#include "platform/window.h"
#include "ui/mouse.h"

// The window key handler's part for these keys (app/key_commands.cpp).
void time_key(WindowKey key);

// What a key asks of the control loop itself.
struct LoopKey {
    enum : std::uint8_t { NONE, PRESS, RACE } what = NONE;
    PanelCommand command = PanelCommand::RUN;  // PRESS: the button's command
};

// The control loop, after its reading: acts on the keys kept while it
// listened, in order, painting what changes with the pointer hidden, and
// refreshing the title. race is the race a random fill takes. Stops at a
// key that asks the loop to press a panel button (Space "Запуск", M
// "Масштаб", Ctrl+S, Ctrl+O, C, 2, T, H, Ctrl+Q or Alt+X), which the caller
// runs as that button's press, or to switch the race (X), as a press on the
// selector does; the keys after it wait for the next call.
LoopKey time_keys_act(MouseState& mouse, std::uint8_t race);
