// The yardstick for the engine: the least a generation of this torus does
// when the field stays in bits between generations. Each column's 100 cells
// are two words (rows 0..63, rows 64..99), eight columns to an AVX-512
// vector; each cell's column sum with the cells above and below it by
// shifts within the words, the neighbour count by bit-sliced adders over
// the sums of the columns left and right (the words beside it), the rule
// on the count. Nothing else: no changed cells, no passing over empty
// columns, no choice of instruction set (it needs AVX-512; elsewhere it is
// the same code one word at a time).
//
// The one-race kernel is B3/S23 with RED cells; the two-race kernel counts
// two planes and allows a survivor at most foe_limit foes. Included by the
// benchmark programs: everything here is their own.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace bit_state_kernel {

#if defined(__x86_64__) && defined(__GNUC__)
#define KERNEL_CODE __attribute__((target("avx512f"), noinline))
#define KERNEL_INLINE __attribute__((target("avx512f"), always_inline)) inline
using V = std::uint64_t __attribute__((vector_size(64)));
constexpr int W = 8;
inline bool available() { return __builtin_cpu_init(), __builtin_cpu_supports("avx512f"); }
#else
#define KERNEL_CODE __attribute__((noinline))
#define KERNEL_INLINE __attribute__((always_inline)) inline
using V = std::uint64_t;
constexpr int W = 1;
inline bool available() { return true; }
#endif

constexpr int COLUMNS = 104;            // 13 vectors of 8
constexpr int SLOTS = 1 + COLUMNS + 8;  // column -1, the columns, column 104 and room
constexpr std::uint64_t HIGH = (std::uint64_t{1} << 36) - 1;

// One plane: column x at slot x + 1; columns 100..103 always 0.
struct Plane {
    alignas(64) std::uint64_t low[SLOTS];
    alignas(64) std::uint64_t high[SLOTS];
};

KERNEL_INLINE V ld(const std::uint64_t* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
KERNEL_INLINE void st(std::uint64_t* p, V v) { std::memcpy(p, &v, sizeof v); }

struct Sums {
    alignas(64) std::uint64_t s0l[SLOTS], s1l[SLOTS], s0h[SLOTS], s1h[SLOTS];
};

KERNEL_INLINE void sums(const Plane& p, Sums& s)
{
    for (int x = 0; x < COLUMNS; x += W) {
        const int i = x + 1;
        const V l = ld(p.low + i), h = ld(p.high + i);
        const V ul = l << 1 | ((h >> 35) & 1), uh = (h << 1 | l >> 63) & HIGH;
        const V dl = l >> 1 | h << 63, dh = h >> 1 | (l & 1) << 35;
        st(s.s0l + i, ul ^ l ^ dl), st(s.s1l + i, (ul & l) | (dl & (ul ^ l)));
        st(s.s0h + i, uh ^ h ^ dh), st(s.s1h + i, (uh & h) | (dh & (uh ^ h)));
    }
    for (std::uint64_t* a : {s.s0l, s.s1l, s.s0h, s.s1h}) {
        a[0] = a[100];  // column 99 before column 0
        a[101] = a[1];  // column 0 after column 99
        a[105] = 0;
    }
}

struct N {
    V b0, b1, b2, b3;
};

KERNEL_INLINE N count(const std::uint64_t* s0, const std::uint64_t* s1, int i, V cell)
{
    const V l0 = ld(s0 + i - 1), l1 = ld(s1 + i - 1), r0 = ld(s0 + i + 1), r1 = ld(s1 + i + 1);
    const V m0 = ld(s0 + i), m1 = ld(s1 + i);
    const V c0 = m0 ^ cell, c1 = m1 & (m0 | ~cell);
    const V b0 = l0 ^ r0 ^ c0, k0 = (l0 & r0) | (c0 & (l0 ^ r0));
    const V t = l1 ^ r1 ^ c1, f = (l1 & r1) | (c1 & (l1 ^ r1));
    return {b0, t ^ k0, f ^ (t & k0), f & t & k0};
}

KERNEL_INLINE V at_most(const N& n, unsigned limit)
{
    if (limit >= 8)
        return ~(n.b0 & 0);
    const std::uint64_t c0 = limit & 1 ? ~0ull : 0, c1 = limit & 2 ? ~0ull : 0, c2 = limit & 4 ? ~0ull : 0;
    const V above = (n.b2 & ~c2) | (~(n.b2 ^ c2) & ((n.b1 & ~c1) | (~(n.b1 ^ c1) & n.b0 & ~c0)));
    return ~n.b3 & ~above;
}

KERNEL_INLINE void clear_tail(Plane& p)
{
    for (int x = 100; x < COLUMNS; ++x)
        p.low[x + 1] = p.high[x + 1] = 0;
}

// B3/S23: from into to.
KERNEL_CODE void one_race(const Plane& from, Plane& to)
{
    Sums s;
    sums(from, s);
    for (int x = 0; x < COLUMNS; x += W) {
        const int i = x + 1;
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t *s0 = half ? s.s0h : s.s0l, *s1 = half ? s.s1h : s.s1l;
            const V cell = ld((half ? from.high : from.low) + i);
            const N n = count(s0, s1, i, cell);
            st((half ? to.high : to.low) + i, ~n.b3 & ~n.b2 & n.b1 & (n.b0 | cell));
        }
    }
    clear_tail(to);
}

// The two-race rules: an empty cell is born into a race with three of it and
// at most two of the other, a cell survives with two or three of its own and
// at most foe_limit of the other.
KERNEL_CODE void two_races(const Plane& red, const Plane& green, Plane& to_red, Plane& to_green, unsigned foe_limit)
{
    Sums r, g;
    sums(red, r);
    sums(green, g);
    for (int x = 0; x < COLUMNS; x += W) {
        const int i = x + 1;
        for (int half = 0; half < 2; ++half) {
            const V rc = ld((half ? red.high : red.low) + i), gc = ld((half ? green.high : green.low) + i);
            const N nr = count(half ? r.s0h : r.s0l, half ? r.s1h : r.s1l, i, rc);
            const N ng = count(half ? g.s0h : g.s0l, half ? g.s1h : g.s1l, i, gc);
            const V empty = ~(rc | gc);
            const V r3 = ~nr.b3 & ~nr.b2 & nr.b1 & nr.b0, r23 = ~nr.b3 & ~nr.b2 & nr.b1;
            const V g3 = ~ng.b3 & ~ng.b2 & ng.b1 & ng.b0, g23 = ~ng.b3 & ~ng.b2 & ng.b1;
            st((half ? to_red.high : to_red.low) + i,
               (empty & r3 & at_most(ng, 2)) | (rc & r23 & at_most(ng, foe_limit)));
            st((half ? to_green.high : to_green.low) + i,
               (empty & g3 & at_most(nr, 2)) | (gc & g23 & at_most(nr, foe_limit)));
        }
    }
    clear_tail(to_red);
    clear_tail(to_green);
}

// A byte grid (cell (x, y) at x * 100 + y) into planes of the cells equal to value, and back.
inline void plane_of(const std::uint8_t* grid, std::uint8_t value, Plane& p)
{
    std::memset(&p, 0, sizeof p);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            if (grid[x * 100 + y] == value)
                (y < 64 ? p.low[x + 1] : p.high[x + 1]) |= std::uint64_t{1} << (y & 63);
}

inline void put_plane(const Plane& p, std::uint8_t value, std::uint8_t* grid)
{
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            if (((y < 64 ? p.low[x + 1] : p.high[x + 1]) >> (y & 63)) & 1)
                grid[x * 100 + y] = value;
}

}  // namespace bit_state_kernel
