// The library page (L): the built-in patterns listed in the view square, one
// chosen to float over the view as a paste does.
#pragma once
#include "patterns/pattern.h"
#include "ui/mouse.h"

// Shows the page and waits for a choice; true, with the pattern read into
// chosen, when one was made. The caller repaints the view.
bool library_choice(MouseState& mouse, Pattern& chosen);
