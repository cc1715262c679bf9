// What the generation procedures share besides their planes.
#pragma once

// For a field that stays as it is (empty, with nothing left to write): no
// cell changed, and the copy of field made where it is asked for.
void leave_settled_field();
