// The Run command: generations until the label "STOP IT !!!" is pressed.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "time/timeline.h"

// Generations at most pace a second (config/pace.h), the first one at once,
// until the stop press, Space, or (with S on) a settled field.
void run_mode();

// The turns of a run, as run_mode makes them: run_start, then each turn
// one generation by the procedure the switches select, counted, the
// differential redraw of the cells it changed and the generation recorded
// in the history (time/timeline.h), then run_finish. After run_finish field,
// shown and the screen are what turns of a copy of field into shown,
// step_field and draw_field leave; between, field's bytes may be those of
// the run's start (run_generation_in_bits). A single step is the three.
// A run is watched at 1:1: any other zoom goes, and the view is drawn anew
// (the caller keeps the pointer off the view).
void run_view_whole();
void run_start();
void run_one_generation();
void run_finish();

// During a run, the generation on screen as bit planes, when the run keeps
// the field in bits (null while it steps bytes of no colour, and outside a
// run). What a turn adds after run_one_generation (a record of each
// generation, say) reads the planes here instead of field.
struct BitField;
const BitField* run_generation_in_bits();

// A key during a run, for the plot over the view: G shows it (drawn anew
// whenever the picture is taken, the run going on underneath) or closes
// it; any other key but Space, S, the pace's and the screenshot's closes
// it too. A new press of a mouse button off the stop press closes it, and
// the run's end does.
void run_plot_key(WindowKey key);

// Who takes the time keys now (app/time_keys.h acts on them), and whether
// Space has asked a run to end: the state run mode, the control loop and
// the key handler share.
enum TimeKeysListener : std::uint8_t {
    TIME_KEYS_NOBODY,        // a command under way: kept for the control loop, as below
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
