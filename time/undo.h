// Undo and redo of the changes the user makes to the field: a stroke or a
// click of painting, Clear, Load, a dropped file, a random fill, the return
// to the first generation. A run or a step is no such change: an undo after
// a run goes back to the field before the last change.
#pragma once
#include <cstdint>

constexpr int UNDO_STEPS = 128;  // changes kept; older ones are forgotten

// Forgets every change (start-up).
void undo_clear();

// A change begins: the field, step_count and the history's place now are
// what undoing it returns to. A begin while a change is open replaces it.
void undo_begin();
// The change has ended: kept when it changed the field or step_count, and
// then every change undone before it can no longer be redone.
void undo_commit();
// Whether a change has begun and not yet ended.
bool undo_open();

// Puts back the field and step_count as they were before the last change
// kept (and the history's place, when it still holds that field), or as
// they were after the last change undone. False when there is none.
bool undo_last();
bool redo_last();
