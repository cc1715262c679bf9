// The generations on screen in time: each generation a run or a step
// computes goes into the history (time/history.h), the user moves back
// through them, and the program notes when the field has settled: empty, or
// equal to an earlier generation.
#pragma once
#include <cstdint>

// The count of generations on screen, which run mode raises, Clear resets
// and the history's keys move back and forth.
extern std::uint32_t step_count;  // generations since start or the last Clear

// step_count as the step report prints it: a signed 32-bit number.
long reported_step_count();

// in_bits, below: the generation on screen as bit planes while a run keeps
// the field in bits (run_generation_in_bits in app/run_mode.h), else null:
// then field and step_count hold it.
struct BitField;

// Before a run or a step: when field and step_count are not the history's
// generation at its cursor (the user has changed them since), a new history
// starts at them.
void timeline_steps_begin();

// After each generation of a run or a step, made under rules from the
// generation before: it is recorded (from in_bits, else from field), and
// whether the field has settled is worked out. unchanged: the step changed
// no cell.
struct StepRules;
void timeline_generation_done(const StepRules& rules, const BitField* in_bits, bool unchanged);

// One generation back, or back to the history's first: field and
// step_count become that generation's. False when there is none to go to
// (the caller then leaves the screen as it is).
bool timeline_back();
bool timeline_first();

// After undo or redo: the note worked out anew for the field put back (a
// generation of the history, or none).
void timeline_note_again();

// Whether the generation on screen (the cursor's, if it is still in in_bits
// or in field and step_count) is empty or a repeat.
bool timeline_settled(const BitField* in_bits);

// Whether the generation on screen (in in_bits, or in field and
// step_count) is the one at the history's cursor.
bool timeline_on_cursor(const BitField* in_bits);

// What the generation on screen has settled into, as the plot notes it:
// false when it has not settled (or is not the history's); else empty, or
// a repeat from step since with period.
struct TimelineNote {
    bool empty = false;
    std::uint32_t since = 0, period = 0;
};
bool timeline_note(const BitField* in_bits, TimelineNote& out);

// The S switch: a run ends by itself once the field has settled.
extern bool stop_when_settled;

// The notes the title ends with (UTF-8, each after " — "), or "": whether
// S is on, and what the field on screen (in in_bits, or in field) has
// settled into.
void timeline_title_notes(const BitField* in_bits, char* out, unsigned size);

// Back to start-up: no history, no note, S off.
void timeline_reset();
