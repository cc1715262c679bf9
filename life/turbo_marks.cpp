// The turbo mask as a plane.
#include "life/turbo_marks.h"

#include "life/plane_count.h"
#include "life/wide_code.h"

namespace {
// Tests whether two planes cover the live cells and derives the turbo marks from the live plane;
// live_rows is shared scratch, filled whole before the marks are read from it.
Plane live_rows;
}  // namespace

WIDE_VECTOR_CODE bool live_is(const Plane live, const Plane a, const Plane b)
{
    std::uint64_t differ = 0;
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        differ |= live[w] ^ (a[w] | (b != nullptr ? b[w] : 0));
    return differ == 0;
}

WIDE_VECTOR_CODE void marks_from_live(const Plane live, Plane marks)
{
    any_in_rows(live, live_rows);
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        marks[w] = block_any(live_rows, w);
}
