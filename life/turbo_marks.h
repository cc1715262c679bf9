// The turbo mask as a plane: what mark_active round every live cell would
// leave in active after active had been cleared, 1 at every cell whose
// 3 x 3 block (wrapped) holds a live cell.
#pragma once

#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/planes.h"

// Whether plane live is a | b (b may be null): every live cell is counted in
// the sums of a or b, so that their sums show the live blocks as well.
bool live_is(const Plane live, const Plane a, const Plane b);

// The marks of a word from its cells' neighbour counts in a plane and the
// plane's own bits (for planes whose union is the live plane): a cell's
// block holds a live cell when the cell is live or its count is not 0.
inline std::uint64_t marks_from_count(const Count& n, std::uint64_t cells)
{
    return n.b0 | n.b1 | n.b2 | n.b3 | cells;
}

// The marks from the live plane itself, when its cells are not all counted
// in the sums (bytes other than EMPTY, RED and GREEN, or GREEN ones in a
// one-race step).
void marks_from_live(const Plane live, Plane marks);
