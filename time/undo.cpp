// Undo and redo: a ring of changes, each the state before and after it.
#include "time/undo.h"

#include <cstring>
#include <memory>
#include <new>

#include "life/field.h"
#include "time/history.h"
#include "time/timeline.h"

namespace {
struct State {
    Field cells;
    std::uint32_t step = 0;
    HistoryPlace place;
};

struct Change {
    State before, after;
};

std::unique_ptr<Change[]> changes;  // made at the first change
int oldest = 0;   // ring index of the oldest change kept
int kept = 0;     // changes kept, the undone ones included
int undone = 0;   // of those, the latest ones undone (they can be redone)
bool change_open = false;
State opened;     // the state at the open change's begin

void save(State& s)
{
    std::memcpy(s.cells, field, FIELD_CELLS);
    s.step = step_count;
    s.place = history_place();
}

void put_back(const State& s)
{
    std::memcpy(field, s.cells, FIELD_CELLS);
    step_count = s.step;
    // Back on the history's generation it was at, when that is still there:
    // ← and a run then go on from it.
    static Field there;
    std::uint32_t step;
    history_return(s.place, there, step);
}

Change& at(int i) { return changes[(oldest + i) % UNDO_STEPS]; }
}  // namespace

void undo_clear()
{
    oldest = kept = undone = 0;
    change_open = false;
}

void undo_begin()
{
    save(opened);
    change_open = true;
}

bool undo_open() { return change_open; }

void undo_commit()
{
    if (!change_open)
        return;
    change_open = false;
    if (step_count == opened.step && std::memcmp(field, opened.cells, FIELD_CELLS) == 0)
        return;  // nothing changed (a dialog cancelled, a file refused)
    if (!changes) {
        changes.reset(new (std::nothrow) Change[UNDO_STEPS]);
        if (!changes)
            return;
    }
    kept -= undone;
    undone = 0;
    if (kept == UNDO_STEPS) {
        oldest = (oldest + 1) % UNDO_STEPS;
        --kept;
    }
    Change& c = at(kept++);
    c.before = opened;
    save(c.after);
}

bool undo_last()
{
    if (kept - undone == 0)
        return false;
    ++undone;
    put_back(at(kept - undone).before);
    return true;
}

bool redo_last()
{
    if (undone == 0)
        return false;
    put_back(at(kept - undone).after);
    --undone;
    return true;
}
