// Who takes the time keys now (app/time_keys.h acts on them), and whether
// Space has asked a run to end: the state run mode and the key handler
// share, kept below both so that neither needs the other's header.
#pragma once
#include <cstdint>

enum TimeKeysListener : std::uint8_t {
    TIME_KEYS_NOBODY,        // a dialog, a command: the keys are dropped
    TIME_KEYS_CONTROL_LOOP,  // kept, in order, for time_keys_act
    TIME_KEYS_RUN,           // Space ends the run, S switches the stop when settled
    TIME_KEYS_PAGE,          // any key closes the key page
};

// Hands the keys to listener; handing them to a run starts it with no
// stop asked.
void time_keys_listen(TimeKeysListener listener);
TimeKeysListener time_keys_listener();

// Space during a run: the run ends after its generation.
void time_keys_ask_stop();

// Run mode: whether Space has asked the run to end since it began.
bool time_keys_stop_asked();
