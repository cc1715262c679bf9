// Editing beside painting: a selection dragged out with Shift, copy, cut and
// delete of it, and a pattern (pasted, or chosen from the library) that
// floats over the view with the pointer until a click lays it on the field.
#pragma once
#include <cstdint>

#include "patterns/pattern.h"
#include "platform/window.h"
#include "ui/mouse.h"

// A rectangle of field cells; it wraps round the torus as the view does.
struct Selection {
    bool on = false;
    int left = 0, top = 0, width = 0, height = 0;
};

// The selection as it stands (for tests and the page).
const Selection& editing_selection();
// Whether a pattern floats over the view, waiting to be placed.
bool editing_floating();

// A left press in the view while Shift is held: drags out a selection from
// the cell pressed to the cell of the release (a click outside the
// selection drops it, one inside keeps it). Returns once the button is up.
void editing_select(MouseState& mouse);

// A left press in the view while a pattern floats: lays it on the field
// where it is (a live cell of the pattern replaces what was there; a
// two-state pattern's cells take race), as one change for undo.
void editing_place(MouseState& mouse, std::uint8_t race);

// Every turn of the control loop: a floating pattern follows the pointer.
void editing_follow(MouseState& mouse);

// The editing keys: copy, cut, paste, delete, Escape, the turns and
// mirrors of a floating pattern. race is the one a pasted
// two-state pattern takes. False for any other key.
bool editing_key(WindowKey key, MouseState& mouse, std::uint8_t race);

// The pattern floats over the view, its centre under the pointer (a paste,
// or the library's choice), drawn in race's colour when it is two-state.
void editing_float(const Pattern& p, MouseState& mouse, std::uint8_t race);

// Drops the selection and any floating pattern, repainting the view when
// they were drawn on it: before any other command, which is an edit.
void editing_drop(MouseState& mouse);

// The view repainted as the field is, with the selection's frame or the
// floating pattern over it (after a page drawn over the view).
void editing_repaint(MouseState& mouse);
