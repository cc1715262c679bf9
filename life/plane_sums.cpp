// Column neighbourhoods over bit planes.
#include "life/plane_sums.h"

#include "life/wide_code.h"

namespace {

// Bits of the cells in row 0 and in row 99 of their columns.
struct RowMasks {
    Plane top, bottom;
};

constexpr RowMasks make_row_masks()
{
    RowMasks m{};
    for (int k = 0; k < FIELD_CELLS; ++k) {
        if (k % FIELD_SIDE == 0)
            m.top[FIRST_WORD + k / 64] |= std::uint64_t{1} << (k % 64);
        if (k % FIELD_SIDE == FIELD_SIDE - 1)
            m.bottom[FIRST_WORD + k / 64] |= std::uint64_t{1} << (k % 64);
    }
    return m;
}

constexpr RowMasks rows = make_row_masks();

// Bit k of the cell above cell k and of the cell below it, in its column.
// Above: cell k - 1, but for row 0 the cell of row 99, k + 99. Below: cell
// k + 1, but for row 99 the cell of row 0, k - 99.
inline std::uint64_t above(const Plane p, int w)
{
    const std::uint64_t previous = p[w] << 1 | p[w - 1] >> 63;
    const std::uint64_t wrapped = p[w + 1] >> 35 | p[w + 2] << 29;
    return (previous & ~rows.top[w]) | (wrapped & rows.top[w]);
}

inline std::uint64_t below(const Plane p, int w)
{
    const std::uint64_t next = p[w] >> 1 | p[w + 1] << 63;
    const std::uint64_t wrapped = p[w - 1] << 35 | p[w - 2] >> 29;
    return (next & ~rows.bottom[w]) | (wrapped & rows.bottom[w]);
}

// The words round the cells of p made columns 99 (before) and 0 (after),
// so that left_of and right_of see the torus.
void wrap_columns(Plane p)
{
    constexpr int LAST_CELLS = FIELD_CELLS - 64 * (CELL_WORDS - 1);  // 16 cells in the last word
    const std::uint64_t before2 = bits_from(p, FIELD_CELLS - 128), before1 = bits_from(p, FIELD_CELLS - 64);
    const std::uint64_t first = bits_from(p, 0), next = bits_from(p, 64 - LAST_CELLS),
                        then = bits_from(p, 128 - LAST_CELLS);
    const std::uint64_t last_cells = (std::uint64_t{1} << LAST_CELLS) - 1;
    p[FIRST_WORD - 2] = before2;
    p[FIRST_WORD - 1] = before1;
    p[END_WORD - 1] = (p[END_WORD - 1] & last_cells) | first << LAST_CELLS;
    p[END_WORD] = next;
    p[END_WORD + 1] = then;
}

}  // namespace

WIDE_VECTOR_CODE void sum_rows(const Plane p, RowSums& s)
{
    for (int w = FIRST_WORD; w < END_WORD; ++w) {
        const std::uint64_t up = above(p, w), c = p[w], down = below(p, w);
        s.three0[w] = up ^ c ^ down;
        s.three1[w] = (up & c) | (down & (up ^ c));
    }
    wrap_columns(s.three0);
    wrap_columns(s.three1);
}

WIDE_VECTOR_CODE void any_in_rows(const Plane p, Plane out)
{
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        out[w] = above(p, w) | p[w] | below(p, w);
    wrap_columns(out);
}
