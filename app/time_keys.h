// The keys that move through time, change the field and show the key page
// (the window keys of platform/window.h from WINDOW_KEY_RUN on). The control
// loop acts on them while it waits for input; during a run only Space and S
// act; in a dialog none does.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "ui/mouse.h"

// Who takes the keys now.
enum TimeKeysListener : std::uint8_t {
    TIME_KEYS_NOBODY,        // a dialog, a command: the keys are dropped
    TIME_KEYS_CONTROL_LOOP,  // kept, in order, for time_keys_act
    TIME_KEYS_RUN,           // Space ends the run, S switches the stop when settled
    TIME_KEYS_PAGE,          // any key closes the key page
};
void time_keys_listen(TimeKeysListener listener);

// The window key handler's part for these keys (app/key_commands.cpp).
void time_key(WindowKey key);

// Run mode: whether Space has asked the run to end since it began.
bool time_keys_stop_asked();

// The control loop, after its reading: acts on the keys kept while it
// listened, in order, painting what changes with the pointer hidden, and
// refreshing the title. race is the race a random fill takes. True when
// Space asks for a run, which the caller starts as "Запуск" does; the keys
// after it wait for the next call.
bool time_keys_act(MouseState& mouse, std::uint8_t race);
