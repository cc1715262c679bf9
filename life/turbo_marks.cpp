// The turbo mask, written from the live plane in one pass.
#include "life/turbo_marks.h"

#include "life/plane_count.h"
#include "life/plane_sums.h"
#include "life/wide_code.h"

namespace {
Plane live_rows, marks;

WIDE_VECTOR_CODE void mark_blocks()
{
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        marks[w] = block_any(live_rows, w);
}
}  // namespace

void write_turbo_marks(const Plane live)
{
    any_in_rows(live, live_rows);
    mark_blocks();
    unpack_planes({marks, 1, nullptr, 0, nullptr, nullptr}, active, nullptr);
}
