// Who takes the time keys, and a run's stop asked by Space.
#include "app/key_listener.h"

namespace {
TimeKeysListener listener = TIME_KEYS_NOBODY;
bool stop_asked = false;
}  // namespace

void time_keys_listen(TimeKeysListener l)
{
    if (l == TIME_KEYS_RUN)
        stop_asked = false;
    listener = l;
}

TimeKeysListener time_keys_listener() { return listener; }

void time_keys_ask_stop() { stop_asked = true; }

bool time_keys_stop_asked() { return stop_asked; }
