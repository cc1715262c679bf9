// A bit-state kernel at the floor of what a generation of this torus costs,
// for the census beside ours (bench/census_floor.cpp): the same rules, with
// nothing but the step and what a census must know of each generation.
//
// Column x of a plane is two words, rows 0..63 in low (bit y) and rows
// 64..99 in high (bit y - 64), at slot x; thirteen runs of eight columns
// fill an AVX-512 vector each, columns 100..103 always 0. A pass reads each
// run once: its column sums (each cell with the cells above and below it)
// are made in registers, the sums of the columns to either side come from
// the runs before and after by lane shifts (valignq), and the rules are
// applied with the sums never going through memory. The seam of the torus:
// column 99's sums reach column 0 from a copy of the last run turned by
// four lanes, and column 0's reach column 99 through lane 4 of the last run.
// The step also gives the new generation's cells, counted, and its hash, so
// that a census reads nothing twice.
//
// The rules are those of the program's procedures on fields of RED and
// GREEN cells: one race B3/S23; two races a birth with three of a race and
// at most two of the other, a survival with two or three of its own and at
// most foe_limit of the other.
#pragma once
#include <cstdint>
#include <initializer_list>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FLOOR_KERNEL 1

namespace floor_kernel {

#define FLOOR_CODE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vpopcntdq,avx512vbmi2")))
#define FLOOR_INLINE FLOOR_CODE __attribute__((always_inline)) inline

using V = std::uint64_t __attribute__((vector_size(64)));
constexpr int RUNS = 13;
constexpr int SLOTS = RUNS * 8;
constexpr std::uint64_t HIGH = (std::uint64_t{1} << 36) - 1;

struct Plane {
    alignas(64) std::uint64_t low[SLOTS];
    alignas(64) std::uint64_t high[SLOTS];
};

struct Field {
    Plane red, green;
};

inline bool available()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vbmi2");
}

// What a census asks of a generation.
struct Made {
    int red = 0, green = 0;
    std::uint64_t hash = 0;
};

// The hash: each output word turned left by an amount of its own (one a
// word and plane, different for the 26 words of each lane), the words of
// a lane folded by exclusive or, and the eight lanes mixed at the end.
struct Keys {
    alignas(64) std::uint64_t turns[4][SLOTS];  // red low, red high, green low, green high
};
inline const Keys& keys()
{
    static const Keys k = [] {
        Keys made{};
        std::uint64_t s = 0x2545F4914F6CDD1Du;
        for (int plane = 0; plane < 4; ++plane)
            for (int i = 0; i < SLOTS; ++i)
                s ^= s << 13, s ^= s >> 7, s ^= s << 17, made.turns[plane][i] = s;
        return made;
    }();
    return k;
}

FLOOR_INLINE V load(const std::uint64_t* p) { return *reinterpret_cast<const V*>(p); }
FLOOR_INLINE void store(std::uint64_t* p, V v) { *reinterpret_cast<V*>(p) = v; }
FLOOR_INLINE V all(std::uint64_t w) { return V{} + w; }

// Lane i of the result: lane i + n of lo followed by hi.
template <int N>
FLOOR_INLINE V lanes_from(V hi, V lo)
{
    return reinterpret_cast<V>(
        _mm512_maskz_alignr_epi64(0xFF, reinterpret_cast<__m512i>(hi), reinterpret_cast<__m512i>(lo), N));
}

// a << 1 with the top bit of b below it; a >> 1 with the low bit of b above it.
FLOOR_INLINE V funnel_left(V a, V b)
{
    return reinterpret_cast<V>(_mm512_maskz_shldi_epi64(0xFF, reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b), 1));
}
FLOOR_INLINE V funnel_right(V a, V b)
{
    return reinterpret_cast<V>(_mm512_maskz_shrdi_epi64(0xFF, reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b), 1));
}

// The column sums of one half (HALF 0: the low words, 1: the high ones) of
// a run, two bits a cell: each cell with the cells above and below it.
struct Sums {
    V s0, s1;
};

FLOOR_INLINE Sums column_sums(const Plane& p, bool HALF, int run)
{
    const V l = load(p.low + 8 * run), h = load(p.high + 8 * run);
    // The cell above (row y - 1) and below (row y + 1), round the torus.
    // (The high half's bits past row 99 come out wrong; the step clears them.)
    const V c = HALF ? h : l;
    const V up = HALF ? h << 1 | l >> 63 : l << 1 | h >> 35;
    const V down = HALF ? h >> 1 | l << 35 : l >> 1 | h << 63;
    return {up ^ c ^ down, (up & c) | (down & (up ^ c))};
}

template <int N>
FLOOR_INLINE Sums sums_lanes_from(const Sums& hi, const Sums& lo)
{
    return {lanes_from<N>(hi.s0, lo.s0), lanes_from<N>(hi.s1, lo.s1)};
}

// Lane 4 of s (column 100's place in the last run) set to lane 0 of first.
FLOOR_INLINE V with_first_column(V s, V first)
{
    return reinterpret_cast<V>(_mm512_mask_permutexvar_epi64(reinterpret_cast<__m512i>(s), 0x10, _mm512_setzero_si512(),
                                                             reinterpret_cast<__m512i>(first)));
}
FLOOR_INLINE Sums with_first_column(const Sums& s, const Sums& first)
{
    return {with_first_column(s.s0, first.s0), with_first_column(s.s1, first.s1)};
}

// The sums of the columns to the left and to the right of a run's.
struct Beside {
    Sums left, mid, right;
};
FLOOR_INLINE Beside beside(const Sums& prev, const Sums& cur, const Sums& next)
{
    return {sums_lanes_from<7>(cur, prev), cur, sums_lanes_from<1>(next, cur)};
}

// A neighbour count in bits, b0 + 2 (t + k) + 4 f, of the three columns'
// sums, less `less` (1 where the cell itself is not to be counted).
struct Count {
    V b0, t, k, f;
};
FLOOR_INLINE Count count(const Beside& b, V less)
{
    const V c0 = b.mid.s0 ^ less, c1 = b.mid.s1 & (b.mid.s0 | ~less);
    const V l0 = b.left.s0, l1 = b.left.s1, r0 = b.right.s0, r1 = b.right.s1;
    return {l0 ^ c0 ^ r0, l1 ^ c1 ^ r1, (l0 & c0) | (r0 & (l0 ^ c0)), (l1 & c1) | (r1 & (l1 ^ c1))};
}

// Of a count without the cell: three, or two where cell is set (a birth or
// a survival by the count of its own race).
FLOOR_INLINE V two_or_three(const Count& n, V cell) { return ~n.f & (n.t ^ n.k) & (n.b0 | cell); }

// Of a count with the cell: three, or four where cell is set (the same
// rule on the count of the cell's own race, the cell itself counted).
FLOOR_INLINE V three_or_four(const Count& n, V cell)
{
    return (n.b0 & (n.t ^ n.k) & ~n.f) | (cell & ~n.b0 & ((n.t & n.k & ~n.f) | (~n.t & ~n.k & n.f)));
}

// At most LIMIT (0 .. 8; a foe count is at most 8).
template <int LIMIT>
FLOOR_INLINE V at_most(const Count& n)
{
    if constexpr (LIMIT >= 8)
        return ~V{};
    else if constexpr (LIMIT == 0)
        return ~(n.b0 | n.t | n.k | n.f);
    else if constexpr (LIMIT == 1)
        return ~(n.t | n.k | n.f);
    else if constexpr (LIMIT == 2)  // no four, and not two twos or a two and a one
        return ~n.f & ~((n.t & n.k) | (n.b0 & (n.t | n.k)));
    else {
        const V b1 = n.t ^ n.k, carry = n.t & n.k, b2 = n.f ^ carry, b3 = n.f & carry;
        const V c0 = LIMIT & 1 ? ~V{} : V{}, c1 = LIMIT & 2 ? ~V{} : V{}, c2 = LIMIT & 4 ? ~V{} : V{};
        const V above = (b2 & ~c2) | (~(b2 ^ c2) & ((b1 & ~c1) | (~(b1 ^ c1) & n.b0 & ~c0)));
        return ~b3 & ~above;
    }
}

FLOOR_INLINE V keyed(V out, const std::uint64_t* key) { return out ^ load(key); }
FLOOR_INLINE V cells_in(V out) { return reinterpret_cast<V>(_mm512_popcnt_epi64(reinterpret_cast<__m512i>(out))); }

FLOOR_INLINE std::uint64_t lanes_sum(V v)
{
    std::uint64_t s = 0;
    for (int i = 0; i < 8; ++i)
        s += v[i];
    return s;
}

FLOOR_INLINE std::uint64_t hash_of(V folded)
{
    const V odd = {0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u, 0x94D049BB133111EBu, 0xff51afd7ed558ccdu,
                   0xc4ceb9fe1a85ec53u, 0x2545F4914F6CDD1Du, 0xD6E8FEB86659FD93u, 0xA0761D6478BD642Fu};
    folded ^= folded >> 29;
    std::uint64_t h = lanes_sum(folded * odd);
    h ^= h >> 33, h *= 0xff51afd7ed558ccdu, h ^= h >> 33;
    return h;
}

constexpr V EVERY_COLUMN = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull};
constexpr V LAST_RUN_COLUMNS = {~0ull, ~0ull, ~0ull, ~0ull, 0, 0, 0, 0};
constexpr V EVERY_COLUMN_HIGH = {HIGH, HIGH, HIGH, HIGH, HIGH, HIGH, HIGH, HIGH};
constexpr V LAST_RUN_COLUMNS_HIGH = {HIGH, HIGH, HIGH, HIGH, 0, 0, 0, 0};

// One pass over the runs of N streams, each one half (high or not) of a
// plane: a run's sums are made as the run after the one whose rules are
// applied, so that each run is read once; the last run's column 100 takes
// column 0's sums. apply(run, sums) applies the rules to a run (its lanes
// past column 99 are cleared by it).
template <int N, class Apply>
FLOOR_INLINE void each_run(const Plane* const (&from)[N], const bool (&high)[N], Apply apply)
{
    Sums prev[N], cur[N];
#pragma GCC unroll 4
    for (int p = 0; p < N; ++p) {
        const Sums last = column_sums(*from[p], high[p], RUNS - 1);
        prev[p] = sums_lanes_from<4>(last, last);
        cur[p] = column_sums(*from[p], high[p], 0);
    }
    for (int r = 0; r < RUNS - 1; ++r) {
        Beside b[N];
#pragma GCC unroll 4
        for (int p = 0; p < N; ++p) {
            const Sums next = column_sums(*from[p], high[p], r + 1);
            b[p] = beside(prev[p], cur[p], next);
            prev[p] = cur[p];
            cur[p] = next;
        }
        apply(r, b);
    }
    Beside b[N];
#pragma GCC unroll 4
    for (int p = 0; p < N; ++p)
        b[p] = beside(prev[p], with_first_column(cur[p], column_sums(*from[p], high[p], 0)), Sums{});
    apply(RUNS - 1, b);
}

// The lanes of run r that are cells, in the low words or the high ones.
FLOOR_INLINE V cells_of(int r, bool high)
{
    if (r == RUNS - 1)
        return high ? LAST_RUN_COLUMNS_HIGH : LAST_RUN_COLUMNS;
    return high ? EVERY_COLUMN_HIGH : EVERY_COLUMN;
}

FLOOR_INLINE std::uint64_t* half_of(Plane& p, bool high) { return high ? p.high : p.low; }
FLOOR_INLINE const std::uint64_t* half_of(const Plane& p, bool high) { return high ? p.high : p.low; }

struct OneRaceRun {
    const Plane& from;
    Plane& to;
    V &cells, &hash;
    FLOOR_INLINE void operator()(int r, const Beside (&b)[2]) const
    {
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half) {
            const V cell = load(half_of(from, half) + 8 * r);
            const V out = two_or_three(count(b[half], cell), cell) & cells_of(r, half);
            store(half_of(to, half) + 8 * r, out);
            cells += cells_in(out);
            hash += keyed(out, keys().turns[half] + 8 * r);
        }
    }
};

// B3/S23 from `from` into `to`: both halves in one pass.
FLOOR_CODE __attribute__((noinline)) inline Made one_race(const Plane& from, Plane& to)
{
    V cells = {}, hash = {};
    const Plane* const planes[2] = {&from, &from};
    const bool high[2] = {false, true};
    each_run<2>(planes, high, OneRaceRun{from, to, cells, hash});
    Made m;
    m.red = static_cast<int>(lanes_sum(cells));
    m.hash = hash_of(hash);
    return m;
}

template <int FOE_LIMIT>
struct TwoRacesRun {
    const Field& from;
    Field& to;
    bool half;
    V &red_cells, &green_cells, &hash;
    FLOOR_INLINE void operator()(int r, const Beside (&b)[2]) const
    {
        const V rc = load(half_of(from.red, half) + 8 * r), gc = load(half_of(from.green, half) + 8 * r);
        // The counts of the block round each cell, the cell itself counted:
        // it is never a foe of the race it may become.
        const Count reds = count(b[0], V{}), greens = count(b[1], V{});
        const V columns = cells_of(r, half);
        const V red = three_or_four(reds, rc) & ~gc &
                      ((rc & at_most<FOE_LIMIT>(greens)) | (~rc & at_most<2>(greens))) & columns;
        const V green = three_or_four(greens, gc) & ~rc &
                        ((gc & at_most<FOE_LIMIT>(reds)) | (~gc & at_most<2>(reds))) & columns;
        store(half_of(to.red, half) + 8 * r, red);
        store(half_of(to.green, half) + 8 * r, green);
        red_cells += cells_in(red);
        green_cells += cells_in(green);
        hash += keyed(red, keys().turns[half] + 8 * r) + keyed(green, keys().turns[2 + half] + 8 * r);
    }
};

// One half of both planes at a time (the sums of three runs of both halves
// of both planes would not stay in registers).
template <int FOE_LIMIT>
FLOOR_INLINE void two_races_half(const Field& from, Field& to, bool half, V& red_cells, V& green_cells, V& hash)
{
    const Plane* const planes[2] = {&from.red, &from.green};
    const bool high[2] = {half, half};
    each_run<2>(planes, high, TwoRacesRun<FOE_LIMIT>{from, to, half, red_cells, green_cells, hash});
}

// The two-race rules, survivors allowed at most FOE_LIMIT foes.
template <int FOE_LIMIT>
FLOOR_CODE __attribute__((noinline)) Made two_races(const Field& from, Field& to)
{
    V red_cells = {}, green_cells = {}, hash = {};
    two_races_half<FOE_LIMIT>(from, to, false, red_cells, green_cells, hash);
    two_races_half<FOE_LIMIT>(from, to, true, red_cells, green_cells, hash);
    Made m;
    m.red = static_cast<int>(lanes_sum(red_cells));
    m.green = static_cast<int>(lanes_sum(green_cells));
    m.hash = hash_of(hash);
    return m;
}

}  // namespace floor_kernel
#endif
