// The timeline with nothing behind it: no history is recorded and no note
// worked out. Linked in place of time/timeline.cpp into the benchmarks'
// twins "without the history", so that the run loop's rate with the history
// can be set beside the same loop without it.
#include "time/timeline.h"

std::uint32_t step_count = 0;
bool stop_when_settled = false;

long reported_step_count() { return static_cast<std::int32_t>(step_count); }

void timeline_steps_begin() {}
void timeline_generation_done(const StepRules&, const BitField*, bool) {}
bool timeline_back() { return false; }
bool timeline_first() { return false; }
void timeline_note_again() {}
bool timeline_settled(const BitField*) { return false; }
void timeline_title_notes(const BitField*, char* out, unsigned size)
{
    if (size > 0)
        out[0] = '\0';
}
void timeline_reset() { stop_when_settled = false; }
bool timeline_on_cursor(const BitField*) { return false; }
bool timeline_note(const BitField*, TimelineNote&) { return false; }
