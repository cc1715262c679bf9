// A bit-state kernel at the floor of what a generation of this torus costs,
// for the census beside ours (bench/census_floor.cpp): the same rules, with
// nothing but the step and what a census must know of each generation.
//
// Column x of a plane is two words, rows 0..63 in low (bit y) and rows
// 64..99 in high (bit y - 64). The eight lanes of an AVX-512 vector are
// eight blocks of the columns side by side: lanes 0..3 hold 13 columns
// each (0..51), lanes 4..7 12 each (52..99), and run r of the thirteen
// holds column r of each block (slot_of). So the columns to either side of
// a run's are the runs before and after it, lane for lane, and a pass that
// reads each run once makes its column sums (each cell with the cells
// above and below it) and applies the rules with the sums never leaving
// the registers and never shifted across lanes, but where a block meets
// the next: the first run's left neighbours and the last runs' right ones
// are those runs turned by one lane. Run 12 of lanes 4..7 is no column.
// The step also gives the new generation's cells, counted (both races
// together: a census needs each race's own only of its last generation),
// and its hash, so that a census reads nothing twice.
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

#define FLOOR_CODE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vpopcntdq")))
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

// The slot of column x in a plane's words.
constexpr int slot_of(int x) { return x < 52 ? 8 * (x % 13) + x / 13 : 8 * ((x - 52) % 12) + 4 + (x - 52) / 12; }

inline bool available()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vpopcntdq");
}

// What a census asks of a generation: its cells of both races, its hash.
struct Made {
    int cells = 0;
    std::uint64_t hash = 0;
};

// The hash: each output word offset by a key of its own (exclusive or),
// the words of a lane summed, and the eight lanes mixed at the end. Two
// fields collide more often than under the program's hash (field_hash),
// so that a translated pattern may cost a census a look more; the
// generations compared are always compared whole.
struct Keys {
    alignas(64) std::uint64_t words[4][SLOTS];  // red low, red high, green low, green high
};
inline const Keys& keys()
{
    static const Keys k = [] {
        Keys made{};
        std::uint64_t s = 0x2545F4914F6CDD1Du;
        for (int plane = 0; plane < 4; ++plane)
            for (int i = 0; i < SLOTS; ++i)
                s ^= s << 13, s ^= s >> 7, s ^= s << 17, made.words[plane][i] = s;
        return made;
    }();
    return k;
}

FLOOR_INLINE V load(const std::uint64_t* p) { return *reinterpret_cast<const V*>(p); }
FLOOR_INLINE void store(std::uint64_t* p, V v) { *reinterpret_cast<V*>(p) = v; }
FLOOR_INLINE V all(std::uint64_t w) { return V{} + w; }

// Any function of three inputs in one instruction: bit (a b c) of TABLE,
// a the high bit of the index. The ones used: odd (0x96: exclusive or of
// the three), most (0xE8: two or three set), a ? b : c (0xCA).
template <int TABLE>
FLOOR_INLINE V logic(V a, V b, V c)
{
    return reinterpret_cast<V>(_mm512_ternarylogic_epi64(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b),
                                                         reinterpret_cast<__m512i>(c), TABLE));
}
constexpr int ODD = 0x96, MOST = 0xE8, CHOOSE = 0xCA;

// Lane i of the result: lane i + n of lo followed by hi.
template <int N>
FLOOR_INLINE V lanes_from(V hi, V lo)
{
    return reinterpret_cast<V>(
        _mm512_maskz_alignr_epi64(0xFF, reinterpret_cast<__m512i>(hi), reinterpret_cast<__m512i>(lo), N));
}

// The column sums of one half (the low words, or the high ones) of a run,
// two bits a cell: each cell with the cells above and below it.
struct Sums {
    V s0, s1;
};

FLOOR_INLINE Sums column_sums(const Plane& p, bool high, int run)
{
    const V l = load(p.low + 8 * run), h = load(p.high + 8 * run);
    // The cell above (row y - 1) and below (row y + 1), round the torus.
    // (The high half's bits past row 99 come out wrong; the step clears them.)
    const V c = high ? h : l;
    const V up = high ? h << 1 | l >> 63 : l << 1 | h >> 35;
    const V down = high ? h >> 1 | l << 35 : l >> 1 | h << 63;
    return {logic<ODD>(up, c, down), logic<MOST>(up, c, down)};
}

// Each lane of v from the one below it (lane 0 from lane 7), and from the
// one above it (lane 7 from lane 0); lanes 0..3 of a and 4..7 of b.
FLOOR_INLINE V turned_up(V v) { return lanes_from<7>(v, v); }
FLOOR_INLINE V turned_down(V v) { return lanes_from<1>(v, v); }
FLOOR_INLINE V low_lanes_of(V a, V b)
{
    return reinterpret_cast<V>(_mm512_mask_blend_epi64(0xF0, reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)));
}
FLOOR_INLINE Sums turned_up(const Sums& s) { return {turned_up(s.s0), turned_up(s.s1)}; }
FLOOR_INLINE Sums turned_down(const Sums& s) { return {turned_down(s.s0), turned_down(s.s1)}; }
FLOOR_INLINE Sums low_lanes_of(const Sums& a, const Sums& b) { return {low_lanes_of(a.s0, b.s0), low_lanes_of(a.s1, b.s1)}; }

// The sums of a run's columns and of the columns to the left and right.
struct Beside {
    Sums left, mid, right;
};

// A neighbour count in bits, b0 + 2 (t + k) + 4 f, of the three columns'
// sums, less `less` (1 where the cell itself is not to be counted).
struct Count {
    V b0, t, k, f;
};
FLOOR_INLINE Count count(const Beside& b, V less)
{
    // The middle sum less the cell: its low bit flipped, its high bit kept
    // unless that borrows (0xD0: s1 and (s0 or not less)).
    const V c0 = b.mid.s0 ^ less, c1 = logic<0xD0>(b.mid.s1, b.mid.s0, less);
    const V l0 = b.left.s0, l1 = b.left.s1, r0 = b.right.s0, r1 = b.right.s1;
    return {logic<ODD>(l0, c0, r0), logic<ODD>(l1, c1, r1), logic<MOST>(l0, c0, r0), logic<MOST>(l1, c1, r1)};
}

// The count of the three columns' sums, nothing taken off.
FLOOR_INLINE Count count(const Beside& b)
{
    const V l0 = b.left.s0, l1 = b.left.s1, m0 = b.mid.s0, m1 = b.mid.s1, r0 = b.right.s0, r1 = b.right.s1;
    return {logic<ODD>(l0, m0, r0), logic<ODD>(l1, m1, r1), logic<MOST>(l0, m0, r0), logic<MOST>(l1, m1, r1)};
}

// Of a count without the cell: three, or two where cell is set (a birth or
// a survival by the count of its own race).
FLOOR_INLINE V two_or_three(const Count& n, V cell)
{
    // (0x14: t xor k, f clear; 0xE0: that, and b0 or the cell.)
    return logic<0xE0>(logic<0x14>(n.t, n.k, n.f), n.b0, cell);
}

// Of a count with the cell: three, or four where cell is set (the rule of
// the cell's own race, the cell itself counted). The count is 3 or 4 where
// t + k + 2 f + b0 is 2: f alone, or two of t, k and b0 (0x68); it is 3
// rather than 4 where b0 is set (0xE0: a and (b or c)).
FLOOR_INLINE V three_or_four(const Count& n, V cell)
{
    const V either = logic<CHOOSE>(n.f, logic<0x01>(n.t, n.k, n.b0), logic<0x68>(n.t, n.k, n.b0));
    return logic<0xE0>(either, n.b0, cell);
}

// At most LIMIT (0 .. 8; a foe count is at most 8).
template <int LIMIT>
FLOOR_INLINE V at_most(const Count& n)
{
    if constexpr (LIMIT >= 8)
        return ~V{};
    else if constexpr (LIMIT == 0)
        return ~(n.b0 | logic<0xFE>(n.t, n.k, n.f));
    else if constexpr (LIMIT == 1)
        return logic<0x01>(n.t, n.k, n.f);  // none of them
    else if constexpr (LIMIT == 2)  // no four, and not two twos or a two and a one (0x03: neither a nor b)
        return logic<0x03>(n.f, logic<MOST>(n.t, n.k, n.b0), n.f);
    else {
        const V b1 = n.t ^ n.k, carry = n.t & n.k, b2 = n.f ^ carry, b3 = n.f & carry;
        const V c0 = LIMIT & 1 ? ~V{} : V{}, c1 = LIMIT & 2 ? ~V{} : V{}, c2 = LIMIT & 4 ? ~V{} : V{};
        const V above = (b2 & ~c2) | (~(b2 ^ c2) & ((b1 & ~c1) | (~(b1 ^ c1) & n.b0 & ~c0)));
        return ~b3 & ~above;
    }
}

// A race's next generation: the rule of its own race (own, cell), the cell
// not of the other race (foe_cell), and the foes allowed: at most FOE_LIMIT
// round a survivor, at most two round a birth.
template <int FOE_LIMIT>
FLOOR_INLINE V next_of_race(const Count& own, const Count& foes, V cell, V foe_cell)
{
    const V rule = three_or_four(own, cell);
    if constexpr (FOE_LIMIT == 1) {
        // At most one where the cell lives, two where it is born: no f,
        // and of t, k and (b0 or the cell) fewer than two.
        const V many = logic<MOST>(foes.t, foes.k, foes.b0 | cell);
        return rule & logic<0x01>(foe_cell, foes.f, many);
    } else if constexpr (FOE_LIMIT == 2) {
        return rule & logic<0x01>(foe_cell, foes.f, logic<MOST>(foes.t, foes.k, foes.b0));
    } else {
        // 0x20: a and not b and c.
        return logic<0x20>(rule, foe_cell, logic<CHOOSE>(cell, at_most<FOE_LIMIT>(foes), at_most<2>(foes)));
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
// applied, so that each run is read once. Where the blocks meet: left of
// run 0 is the last column of the block below (run 12 of lanes 0..3, run
// 11 of lanes 4..7, turned up a lane), right of the last column of a
// block the first of the block above (run 0 turned down a lane, for run
// 11 in lanes 4..7 and run 12 in lanes 0..3). apply(run, sums) applies
// the rules to a run (and clears its lanes that are no column).
template <int N, class Apply>
FLOOR_INLINE void each_run(const Plane* const (&from)[N], const bool (&high)[N], Apply apply)
{
    Sums prev[N], cur[N], first_turned[N];
#pragma GCC unroll 4
    for (int p = 0; p < N; ++p) {
        prev[p] = turned_up(low_lanes_of(column_sums(*from[p], high[p], 12), column_sums(*from[p], high[p], 11)));
        cur[p] = column_sums(*from[p], high[p], 0);
        first_turned[p] = turned_down(cur[p]);
    }
    for (int r = 0; r < RUNS - 2; ++r) {
        Beside b[N];
#pragma GCC unroll 4
        for (int p = 0; p < N; ++p) {
            const Sums next = column_sums(*from[p], high[p], r + 1);
            b[p] = {prev[p], cur[p], next};
            prev[p] = cur[p];
            cur[p] = next;
        }
        apply(r, b);
    }
    Beside b[N];
#pragma GCC unroll 4
    for (int p = 0; p < N; ++p) {
        const Sums last = column_sums(*from[p], high[p], 12);
        b[p] = {prev[p], cur[p], low_lanes_of(last, first_turned[p])};
        prev[p] = cur[p];
        cur[p] = last;
    }
    apply(RUNS - 2, b);
#pragma GCC unroll 4
    for (int p = 0; p < N; ++p)
        b[p] = {prev[p], cur[p], first_turned[p]};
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
            hash += keyed(out, keys().words[half] + 8 * r);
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
    m.cells = static_cast<int>(lanes_sum(cells));
    m.hash = hash_of(hash);
    return m;
}

template <int FOE_LIMIT>
struct TwoRacesRun {
    const Field& from;
    Field& to;
    bool half;
    V &cells, &hash;
    FLOOR_INLINE void operator()(int r, const Beside (&b)[2]) const
    {
        const V rc = load(half_of(from.red, half) + 8 * r), gc = load(half_of(from.green, half) + 8 * r);
        // The counts of the block round each cell, the cell itself counted:
        // it is never a foe of the race it may become.
        const Count reds = count(b[0]), greens = count(b[1]);
        const V columns = cells_of(r, half);
        const V red = next_of_race<FOE_LIMIT>(reds, greens, rc, gc) & columns;
        const V green = next_of_race<FOE_LIMIT>(greens, reds, gc, rc) & columns;
        store(half_of(to.red, half) + 8 * r, red);
        store(half_of(to.green, half) + 8 * r, green);
        cells += cells_in(red | green);
        hash += keyed(red, keys().words[half] + 8 * r) + keyed(green, keys().words[2 + half] + 8 * r);
    }
};

// One half of both planes at a time (the sums of three runs of both halves
// of both planes would not stay in registers).
template <int FOE_LIMIT>
FLOOR_INLINE void two_races_half(const Field& from, Field& to, bool half, V& cells, V& hash)
{
    const Plane* const planes[2] = {&from.red, &from.green};
    const bool high[2] = {half, half};
    each_run<2>(planes, high, TwoRacesRun<FOE_LIMIT>{from, to, half, cells, hash});
}

// The two-race rules, survivors allowed at most FOE_LIMIT foes.
template <int FOE_LIMIT>
FLOOR_CODE __attribute__((noinline)) Made two_races(const Field& from, Field& to)
{
    V cells = {}, hash = {};
    two_races_half<FOE_LIMIT>(from, to, false, cells, hash);
    two_races_half<FOE_LIMIT>(from, to, true, cells, hash);
    Made m;
    m.cells = static_cast<int>(lanes_sum(cells));
    m.hash = hash_of(hash);
    return m;
}

// The cells of a plane.
FLOOR_CODE inline int cells_of(const Plane& p)
{
    V cells = {};
    for (int r = 0; r < RUNS; ++r)
        cells += cells_in(load(p.low + 8 * r)) + cells_in(load(p.high + 8 * r));
    return static_cast<int>(lanes_sum(cells));
}

}  // namespace floor_kernel
#endif
