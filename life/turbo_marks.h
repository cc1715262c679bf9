// The turbo mask as a plane: what mark_active round every live cell would
// leave in active after active had been cleared, 1 at every cell whose
// 3 x 3 block (wrapped) holds a live cell.
#pragma once

#include "life/plane_sums.h"
#include "life/planes.h"

// Whether plane live is a | b (b may be null): every live cell is counted in
// the sums of a or b, so that their sums show the live blocks as well.
bool live_is(const Plane live, const Plane a, const Plane b);

// The marks of word w from the column neighbourhoods of the live cells' plane
// (or of planes whose union it is): the sums are non-zero where a column's
// three rows hold a live cell.
inline std::uint64_t marks_from_sums(const RowSums& s, int w)
{
    return left_of(s.three0, w) | left_of(s.three1, w) | s.three0[w] | s.three1[w] | right_of(s.three0, w) |
           right_of(s.three1, w);
}

// The marks from the live plane itself, when its cells are not all counted
// in the sums (bytes other than EMPTY, RED and GREEN, or GREEN ones in a
// one-race step).
void marks_from_live(const Plane live, Plane marks);
