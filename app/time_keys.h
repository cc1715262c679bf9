// The keys that move through time, change the field and show the key page
// (the window keys of platform/window.h from WINDOW_KEY_RUN on). The control
// loop acts on them while it waits for input; during a run only Space and S
// act; in a dialog none does.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "ui/mouse.h"

// The window key handler's part for these keys (app/key_commands.cpp).
void time_key(WindowKey key);

// The control loop, after its reading: acts on the keys kept while it
// listened, in order, painting what changes with the pointer hidden, and
// refreshing the title. race is the race a random fill takes. True when
// Space asks for a run, which the caller starts as "Запуск" does; the keys
// after it wait for the next call.
bool time_keys_act(MouseState& mouse, std::uint8_t race);

// A list page's keys (TIME_KEYS_LIST): the next one kept, in order. False
// when none waits.
bool time_keys_next(WindowKey& key);
