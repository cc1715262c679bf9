// The turbo mask from the live plane: what mark_active round every live cell
// would leave in active after active had been cleared.
#pragma once

#include "life/planes.h"

// Writes all of active: 1 at every cell whose 3 x 3 block (wrapped) holds a
// cell set in live, 0 elsewhere.
void write_turbo_marks(const Plane live);
