// The history of the generations on screen, and the settled note.
#include "time/timeline.h"

#include <cstdio>

#include "life/bit_field.h"
#include "life/field.h"
#include "time/history.h"
#include "words/words.h"

std::uint32_t step_count = 0;
bool stop_when_settled = false;

// The report's count is a 32-bit signed long: past 2^31 steps it reads
// negative.
long reported_step_count() { return static_cast<std::int32_t>(step_count); }

namespace {
enum Settled { NOT_SETTLED, SETTLED_EMPTY, SETTLED_REPEAT };

// What the generation at the history's cursor has settled into.
struct Note {
    Settled kind = NOT_SETTLED;
    std::uint32_t since = 0;   // the repeat: the first step of the cycle
    std::uint32_t period = 0;
} note;

// The planes a run last handed over with its generation, while the cursor
// is still on the record made from them: a run records every generation it
// makes, so while it goes on the planes it hands over are the cursor's.
const BitField* recorded_planes = nullptr;

// Whether the generation on screen is the history's at its cursor: in the
// run's planes while a run keeps it in bits, else in field.
bool at_cursor(const BitField* in_bits)
{
    if (in_bits != nullptr && in_bits == recorded_planes)
        return true;
    if (in_bits != nullptr)
        return history_at_cursor_bits(*in_bits, step_count);
    return history_at_cursor(field, step_count);
}

// The note for the cursor's generation. A repeat of the same period as the
// note before it (a run going on round its cycle) keeps the cycle's start;
// otherwise the start is looked for back through the history.
void work_out_note(bool going_on)
{
    if (!going_on)
        recorded_planes = nullptr;  // the cursor has moved, or the field was put back
    if (history_cursor_empty()) {
        note = {SETTLED_EMPTY, 0, 0};
        return;
    }
    std::uint32_t earlier;
    if (!history_repeat(earlier)) {
        note = {};
        return;
    }
    std::uint32_t period = step_count - earlier;
    if (going_on && note.kind == SETTLED_REPEAT && note.period == period)
        return;
    note = {SETTLED_REPEAT, history_cycle_start(earlier), period};
}

bool note_on_screen(const BitField* in_bits) { return note.kind != NOT_SETTLED && at_cursor(in_bits); }
}  // namespace

void timeline_steps_begin()
{
    recorded_planes = nullptr;
    if (!history_at_cursor(field, step_count)) {
        history_start(field, step_count);
        note = {};
    }
}

void timeline_generation_done(const StepRules& rules, const BitField* in_bits, bool unchanged)
{
    bool round = false;
    if (in_bits != nullptr)
        round = history_record_bits(*in_bits, rules, unchanged);
    else
        history_record(field);
    recorded_planes = in_bits;
    // Round a cycle the note stays: the same period, or the empty field again.
    if (!round)
        work_out_note(true);
}

bool timeline_back()
{
    if (!history_back(field, step_count))
        return false;
    work_out_note(false);
    return true;
}

bool timeline_first()
{
    if (!history_go_first(field, step_count))
        return false;
    work_out_note(false);
    return true;
}

void timeline_note_again()
{
    if (history_at_cursor(field, step_count))
        work_out_note(false);
    else
        note = {};
    recorded_planes = nullptr;
}

bool timeline_settled(const BitField* in_bits) { return note_on_screen(in_bits); }

bool timeline_on_cursor(const BitField* in_bits) { return at_cursor(in_bits); }

bool timeline_note(const BitField* in_bits, TimelineNote& out)
{
    if (!note_on_screen(in_bits))
        return false;
    out = {note.kind == SETTLED_EMPTY, note.since, note.period};
    return true;
}

void timeline_title_notes(const BitField* in_bits, char* out, unsigned size)
{
    out[0] = '\0';
    int n = 0;
    auto add = [&](const char* text) {
        if (n >= 0 && unsigned(n) < size)
            n += std::snprintf(out + n, size - unsigned(n), " — %s", text);
    };
    if (stop_when_settled)
        add(words().time.stop_when_settled);
    if (!note_on_screen(in_bits))
        return;
    if (note.kind == SETTLED_EMPTY) {
        add(words().time.settled_empty);
    } else {
        char repeat[96];
        // The step as the title shows step counts: a signed 32-bit number.
        std::snprintf(repeat, sizeof repeat, words().time.settled_repeat,
                      static_cast<long>(static_cast<std::int32_t>(note.since)), static_cast<unsigned long>(note.period));
        add(repeat);
    }
}

void timeline_reset()
{
    recorded_planes = nullptr;
    history_clear();
    note = {};
    stop_when_settled = false;
}
