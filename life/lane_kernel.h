// The generation kernel over column planes, written once over the lane
// operations of life/lane_ops.h and compiled once for each instruction set:
// the file of the set includes it after those, inside the same namespace.
// The functions operate on plain words with the ordinary operators, which
// the compiler turns into the set's vector instructions.
//
// The work: the sums of each cell of the counted planes with the cells
// above and below it, as two bits per cell (sums_of); then, for each run of
// LANE_WORDS columns, the neighbour counts from the sums of the columns to
// the left, at and to the right, and the rules. With narrower lanes than
// eight words the sums are made first, into memory, and read back one word
// to either side (ColumnSums says why). Lanes of eight words keep them in
// registers, with rules of their own (life/lane_kernel_wide.h). Under turbo
// a run with no counted cell in it or in the runs beside it is passed over:
// all its cells become EMPTY (as they do under every rule in an empty
// field).
//
// In a run of generations (ColumnStep::before) the new generation is
// written over the one two before; each store compares, and marks the
// columns it changes. Where no column in or beside a run of columns is
// marked in the generation stepped from, the run's columns come out as they
// were two generations back, and the rules are not applied there: only its
// changed cells are given, the generation stepped from against what to
// holds.

// The columns a whole number of runs covers: 100, or 104 for runs of 8.
constexpr int COVERED = (FIELD_SIDE + LANE_WORDS - 1) / LANE_WORDS * LANE_WORDS;
constexpr int RUNS = COVERED / LANE_WORDS;
constexpr int LAST_RUN = RUNS - 1;
// The field's columns in the last run (4 of runs of 8: the rest lie past column 99).
constexpr int COLUMNS_IN_LAST_RUN = FIELD_SIDE - LAST_RUN * LANE_WORDS;

// A run's sums of each cell with the cells above and below it (rows
// wrapping 0 <-> 99): bit 0 and bit 1, low and high words.
struct RunSums {
    Lanes s0_low, s1_low, s0_high, s1_high;
};

LANE_CODE LANE_INLINE RunSums sums_of(Lanes low, Lanes high)
{
    // The cell above row 0 is row 99 (bit 35 of high), the one below row 99 is row 0.
    const Lanes up_low = low << 1 | ((high >> (HIGH_ROWS - 1)) & 1);
    const Lanes up_high = (high << 1 | low >> 63) & HIGH_ROWS_MASK;
    const Lanes down_low = low >> 1 | high << 63;
    const Lanes down_high = high >> 1 | (low & 1) << (HIGH_ROWS - 1);
    return {up_low ^ low ^ down_low, (up_low & low) | (down_low & (up_low ^ low)), up_high ^ high ^ down_high,
            (up_high & high) | (down_high & (up_high ^ high))};
}

// Which runs of columns hold a counted cell: entry r + 1 for run r, with
// the last run again before the first and the first again after the last.
struct Occupied {
    bool run[RUNS + 2];
};

// With lanes of fewer than eight words the sums of every run are made
// first, into memory, with column 99 again before column 0 and column 0
// again after column 99; the rules then read each run's neighbourhood as
// loads one word to either side. Such a load is one instruction folded
// into the first that uses it, where taking the words from the runs in
// registers takes two shuffles (AVX2) or as many instructions as the
// load, and the registers (16) would not hold three runs' sums of two
// races: for them memory is the faster. Lanes of eight words take every
// load one word off across two cache lines, and 32 registers hold three
// runs of two races in one half: they keep the sums in registers
// (life/lane_kernel_wide.h).
struct ColumnSums {
    alignas(64) std::uint64_t s0_low[COLUMN_SLOTS], s1_low[COLUMN_SLOTS];
    alignas(64) std::uint64_t s0_high[COLUMN_SLOTS], s1_high[COLUMN_SLOTS];
};
constexpr bool SUMS_IN_REGISTERS = LANE_WORDS >= 8;

// The sums of plane a, or of a and b together (b may be null), for every
// run, or with SOME for the runs marked in needed (entry r for run r), and
// the slots round them; the runs that hold a cell of them marked in
// occupied.
template <bool SOME>
LANE_CODE LANE_INLINE void column_sums(const BitPlane& a, const BitPlane* b, const bool* needed, ColumnSums& s,
                                       Occupied& occupied)
{
    for (int x = 0; x < COVERED; x += LANE_WORDS) {
        if (SOME && !needed[x / LANE_WORDS])
            continue;
        const int i = FIRST_COLUMN_SLOT + x;
        Lanes low = load(a.low + i), high = load(a.high + i);
        if (b != nullptr)
            low |= load(b->low + i), high |= load(b->high + i);
        if (none_set(low | high)) {
            const Lanes zero = low;
            store(s.s0_low + i, zero), store(s.s1_low + i, zero), store(s.s0_high + i, zero),
                store(s.s1_high + i, zero);
            continue;
        }
        occupied.run[x / LANE_WORDS + 1] = true;
        const RunSums r = sums_of(low, high);
        store(s.s0_low + i, r.s0_low), store(s.s1_low + i, r.s1_low);
        store(s.s0_high + i, r.s0_high), store(s.s1_high + i, r.s1_high);
    }
    // Column 99 is needed before column 0 only by the first run, which needs
    // the last; column 0 after column 99 only by the last, which needs the first.
    std::uint64_t* const words[4] = {s.s0_low, s.s1_low, s.s0_high, s.s1_high};
    for (std::uint64_t* w : words) {
        if (!SOME || needed[RUNS - 1])
            w[FIRST_COLUMN_SLOT - 1] = w[FIRST_COLUMN_SLOT + FIELD_SIDE - 1];
        if (!SOME || needed[0])
            w[FIRST_COLUMN_SLOT + FIELD_SIDE] = w[FIRST_COLUMN_SLOT];
        for (int x = FIELD_SIDE + 1; x <= COVERED; ++x)
            w[FIRST_COLUMN_SLOT + x] = 0;
    }
    occupied.run[0] = occupied.run[RUNS];
    occupied.run[RUNS + 1] = occupied.run[1];
}

// The sums round the run at slot i in memory, read where a count is made.
struct SumsInMemory {
    const ColumnSums* sums;
    int i;
};

// A count 0..8 per cell as four bit slices.
struct LaneCount {
    Lanes b0, b1, b2, b3;
};

// The neighbour counts of cells from the sums of the columns to their left
// (l0, l1), at them (m0, m1) and to their right (r0, r1); cell: the counted
// plane's own cells.
LANE_CODE LANE_INLINE LaneCount count_from(Lanes l0, Lanes l1, Lanes m0, Lanes m1, Lanes r0, Lanes r1, Lanes cell)
{
    // The middle column's sum less the cell itself.
    const Lanes c0 = m0 ^ cell, c1 = m1 & (m0 | ~cell);
    const Lanes b0 = l0 ^ r0 ^ c0, carry0 = (l0 & r0) | (c0 & (l0 ^ r0));
    const Lanes twos = l1 ^ r1 ^ c1, fours = (l1 & r1) | (c1 & (l1 ^ r1));
    const Lanes b1 = twos ^ carry0, carry1 = twos & carry0;
    return {b0, b1, fours ^ carry1, fours & carry1};
}

// The counts of a run's cells in one half (low or high words), from the
// sums round them in memory.
template <bool HIGH>
LANE_CODE LANE_INLINE LaneCount count_of(const SumsInMemory& m, Lanes cell)
{
    const std::uint64_t* const s0 = (HIGH ? m.sums->s0_high : m.sums->s0_low) + m.i;
    const std::uint64_t* const s1 = (HIGH ? m.sums->s1_high : m.sums->s1_low) + m.i;
    return count_from(load(s0 - 1), load(s1 - 1), load(s0), load(s1), load(s0 + 1), load(s1 + 1), cell);
}

LANE_CODE LANE_INLINE Lanes is_three(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1 & n.b0; }
LANE_CODE LANE_INLINE Lanes is_two(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1 & ~n.b0; }
LANE_CODE LANE_INLINE Lanes two_or_three(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1; }

// The cells whose count is at most limit (0..8 or more), without a branch:
// n > limit on the low three bits, decided from the top bit down.
LANE_CODE LANE_INLINE Lanes at_most(const LaneCount& n, unsigned limit)
{
    if (limit >= 8)
        return ~(n.b0 & 0);
    const std::uint64_t c0 = limit & 1 ? ~std::uint64_t{0} : 0, c1 = limit & 2 ? ~std::uint64_t{0} : 0,
                        c2 = limit & 4 ? ~std::uint64_t{0} : 0;
    const Lanes above = (n.b2 & ~c2) | (~(n.b2 ^ c2) & ((n.b1 & ~c1) | (~(n.b1 ^ c1) & n.b0 & ~c0)));
    return ~n.b3 & ~above;
}

// The kinds of generation, each compiled apart so that no test of the
// rule is left in the loops.
enum KernelRules { ONE_RACE_FULL, ONE_RACE_TURBO, TWO_RACES };

// The words of one half (low or high) of the planes.
struct Half {
    const std::uint64_t *red, *green, *live;
    std::uint64_t *to_red, *to_green, *keep, *changed;
};

// What a step does with the marks of a run's records (ColumnStep::before).
enum Marking {
    NO_MARKS,         // none asked for, or nothing known of to
    MARKS,            // to holds the generation before: the columns changed in it are marked
    MARKS_AND_SKIPS,  // and the runs whose neighbourhood repeats are left as they are
};

// Stores the run's new cells; with MARK, gives the bits in which they
// differ from what to held (0 without).
template <bool WITH_CHANGED, bool MARK>
LANE_CODE LANE_INLINE Lanes finish(const Half& h, int i, Lanes red, Lanes green, Lanes to_red, Lanes to_green)
{
    const Lanes differs = MARK ? (load(h.to_red + i) ^ to_red) | (load(h.to_green + i) ^ to_green) : red & 0;
    store(h.to_red + i, to_red);
    store(h.to_green + i, to_green);
    if (WITH_CHANGED)
        store(h.changed + i, (red ^ to_red) | (green ^ to_green));
    return differs;
}

// A run that comes out as to holds it: only its changed cells, from's
// against to's.
LANE_CODE LANE_INLINE void changed_as_before(const Half& h, int i)
{
    store(h.changed + i, (load(h.red + i) ^ load(h.to_red + i)) | (load(h.green + i) ^ load(h.to_green + i)));
}

// The rules for the run of columns at slot i, in one half. BYTES: the
// cells of bytes other than EMPTY, RED and GREEN are in h.live, and the
// full scan's kept cells go into h.keep.
// Which races have a cell in or beside a run: under the two-race rules a run
// with cells of one race alone near it is counted for that race alone. Every
// count of the other race is 0 there, within every limit, so it stops no
// birth and no survival, and no cell of it is born or lives on.
// NONE_NEAR: no counted cell in or beside the run, under turbo: every cell
// becomes EMPTY (as it does under every rule in an empty field).
enum RacesNear { BOTH_RACES, RED_ALONE, GREEN_ALONE, NONE_NEAR };

template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, RacesNear NEAR, bool HIGH>
LANE_CODE LANE_INLINE Lanes rules_at(const Half& h, const SumsInMemory& counted, [[maybe_unused]] const SumsInMemory& greens,
                                    unsigned foe_limit, int i)
{
    const Lanes red = load(h.red + i), green = load(h.green + i);
    const Lanes live = BYTES ? load(h.live + i) : red | green;
    const Lanes zero = red & 0;
    if (NEAR == NONE_NEAR)
        return finish<WITH_CHANGED, MARK>(h, i, red, green, zero, zero);
    if (RULES == ONE_RACE_TURBO) {
        // Only RED neighbours count; a live cell with two or three lives on
        // as RED, an empty one with three is born RED.
        const LaneCount n = count_of<HIGH>(counted, red);
        return finish<WITH_CHANGED, MARK>(h, i, red, green, two_or_three(n) & (n.b0 | live), zero);
    } else if (RULES == ONE_RACE_FULL) {
        // Every live neighbour counts; three make a RED cell, two keep the cell.
        const LaneCount n = count_of<HIGH>(counted, live);
        const Lanes three = is_three(n), two = is_two(n);
        if (BYTES) {
            store(h.keep + i, two & live);
            return finish<WITH_CHANGED, MARK>(h, i, red, green, three, zero);
        }
        return finish<WITH_CHANGED, MARK>(h, i, red, green, three | (two & red), two & green);
    } else {
        // An EMPTY cell is born into a race with three of it and at most two
        // of the other; a cell of a race lives on with two or three of its
        // own and at most foe_limit of the other; any other byte dies.
        const Lanes empty = ~live;
        if (NEAR == RED_ALONE) {
            const LaneCount r = count_of<HIGH>(counted, red);
            return finish<WITH_CHANGED, MARK>(h, i, red, green, (empty & is_three(r)) | (red & two_or_three(r)), zero);
        }
        if (NEAR == GREEN_ALONE) {
            const LaneCount g = count_of<HIGH>(greens, green);
            return finish<WITH_CHANGED, MARK>(h, i, red, green, zero, (empty & is_three(g)) | (green & two_or_three(g)));
        }
        const LaneCount r = count_of<HIGH>(counted, red), g = count_of<HIGH>(greens, green);
        const Lanes to_red = (empty & is_three(r) & at_most(g, 2)) | (red & two_or_three(r) & at_most(g, foe_limit));
        const Lanes to_green =
            (empty & is_three(g) & at_most(r, 2)) | (green & two_or_three(g) & at_most(r, foe_limit));
        return finish<WITH_CHANGED, MARK>(h, i, red, green, to_red, to_green);
    }
}

// The rules for the run of columns at slot i in both halves, from the sums
// round it of the counted planes (a; and g, the GREEN cells', under the
// two-race rules); the words that changed, as rules_at gives them, of the
// two together.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, RacesNear NEAR = BOTH_RACES>
LANE_CODE LANE_INLINE Lanes rules_of_run(const Half& low, const Half& high, const SumsInMemory& a, const SumsInMemory& g,
                                         unsigned foe_limit, int i)
{
    return rules_at<RULES, BYTES, WITH_CHANGED, MARK, NEAR, false>(low, a, g, foe_limit, i) |
           rules_at<RULES, BYTES, WITH_CHANGED, MARK, NEAR, true>(high, a, g, foe_limit, i);
}

LANE_CODE LANE_INLINE void zero_outside_columns(std::uint64_t* w)
{
    for (int k = 0; k < FIRST_COLUMN_SLOT; ++k)
        w[k] = 0;
    for (int k = FIRST_COLUMN_SLOT + FIELD_SIDE; k < COLUMN_SLOTS; ++k)
        w[k] = 0;
}

// The same after the rules of every run. With runs of eight words the rules
// store the last run's words past column 99 as 0 themselves, and the slots
// round the runs are one aligned vector on each side: stores that overlap
// none of the runs', where smaller ones over the last run's words held the
// next step's load of them until they were written (3-4 ns a step).
LANE_CODE LANE_INLINE void zero_round_runs(std::uint64_t* w)
{
    static_assert(!SUMS_IN_REGISTERS ||
                  (FIRST_COLUMN_SLOT == LANE_WORDS && FIRST_COLUMN_SLOT + COVERED + LANE_WORDS == COLUMN_SLOTS));
    if constexpr (SUMS_IN_REGISTERS) {
        store(w, Lanes{}), store(w + FIRST_COLUMN_SLOT + COVERED, Lanes{});
    } else {
        zero_outside_columns(w);
    }
}

LANE_INLINE Half half_of(const ColumnStep& step, bool low)
{
    auto in = [low](const BitPlane* p) -> const std::uint64_t* { return !p ? nullptr : low ? p->low : p->high; };
    auto out = [low](BitPlane* p) -> std::uint64_t* { return !p ? nullptr : low ? p->low : p->high; };
    return Half{in(&step.from->red), in(&step.from->green), in(step.live),     out(&step.to->red),
                out(&step.to->green), out(step.keep),       out(step.changed)};
}

// Every word of p 0. With 64-byte lanes, in the set's own stores: the
// string instruction the compiler makes of a memset this size takes an
// empty field's step longer than 30 such stores a plane; with narrower
// lanes it is the faster (engine_bench, bits/<set>/<procedure>/empty).
LANE_CODE LANE_INLINE void clear_plane(BitPlane& p)
{
    if constexpr (LANE_WORDS >= 8) {
        static_assert(COLUMN_SLOTS % LANE_WORDS == 0);
        const Lanes zero{};
        for (int k = 0; k < COLUMN_SLOTS; k += LANE_WORDS)
            store(p.low + k, zero), store(p.high + k, zero);
    } else {
        std::memset(&p, 0, sizeof p);
    }
}

// Whether no cell of the planes (and of live, when given) is set, looking
// no further than the first run that holds one.
LANE_CODE LANE_INLINE bool no_cell_in(const BitField& from, const BitPlane* live)
{
    for (int x = 0; x < COVERED; x += LANE_WORDS) {
        const int i = FIRST_COLUMN_SLOT + x;
        Lanes any = load(from.red.low + i) | load(from.red.high + i) | load(from.green.low + i) |
                    load(from.green.high + i);
        if (live != nullptr)
            any |= load(live->low + i) | load(live->high + i);
        if (!none_set(any))
            return false;
    }
    return true;
}

// The columns whose marks decide whether run r's rules are applied: those
// in and beside its columns (x - 1 .. x + 1 round the torus for each column
// x of the run that is one of the field's).
struct RunNeighbourhoods {
    std::uint64_t columns[RUNS][2];
};
constexpr RunNeighbourhoods run_neighbourhoods()
{
    RunNeighbourhoods n{};
    for (int r = 0; r < RUNS; ++r)
        for (int x = r * LANE_WORDS; x < (r + 1) * LANE_WORDS && x < FIELD_SIDE; ++x)
            for (int c : {x + FIELD_SIDE - 1, x, x + 1}) {
                const int column = c % FIELD_SIDE;
                n.columns[r][column / 64] |= std::uint64_t{1} << (column % 64);
            }
    return n;
}
constexpr RunNeighbourhoods RUN_NEIGHBOURHOODS = run_neighbourhoods();

// Every column of the field marked.
constexpr ColumnMarks EVERY_COLUMN = {{~std::uint64_t{0}, (std::uint64_t{1} << (FIELD_SIDE - 64)) - 1}};

// The columns of f that hold a cell (f is 0 outside its columns).
LANE_CODE LANE_INLINE ColumnMarks columns_holding_cells(const BitField& f)
{
    std::uint64_t marks[2] = {0, 0};
    for (int x = 0; x < COVERED; x += LANE_WORDS) {
        const int i = FIRST_COLUMN_SLOT + x;
        const Lanes any = load(f.red.low + i) | load(f.red.high + i) | load(f.green.low + i) | load(f.green.high + i);
        marks[x / 64] |= nonzero_words(any) << (x % 64);
    }
    return {{marks[0], marks[1]}};
}

// A step in which no column of from is marked: every run comes out as to
// holds it, and only the changed cells are given (from and to are 0 outside
// their columns, and so is their difference).
LANE_CODE LANE_INLINE void repeat_whole_field(const ColumnStep& step)
{
    const BitField &from = *step.from, &to = *step.to;
    if (step.changed != nullptr)
        for (int k = 0; k < COLUMN_SLOTS; k += LANE_WORDS) {
            store(step.changed->low + k, (load(from.red.low + k) ^ load(to.red.low + k)) |
                                             (load(from.green.low + k) ^ load(to.green.low + k)));
            store(step.changed->high + k, (load(from.red.high + k) ^ load(to.red.high + k)) |
                                              (load(from.green.high + k) ^ load(to.green.high + k)));
        }
    *step.to_marks = {{0, 0}};
}

// The rules of run `run` from the sums round it, by which races lie in or
// beside it; the columns they change marked in marks.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK>
LANE_CODE LANE_INLINE void rules_near(const Half& low, const Half& high, bool turbo, bool near, bool green_near,
                                      const SumsInMemory& a, const SumsInMemory& g, unsigned foe_limit, int run, std::uint64_t* marks)
{
    const int i = FIRST_COLUMN_SLOT + run * LANE_WORDS;
    Lanes differs;
    if (turbo && !near && !green_near)
        differs = rules_of_run<RULES, BYTES, WITH_CHANGED, MARK, NONE_NEAR>(low, high, a, g, foe_limit, i);
    else if (RULES == TWO_RACES && !green_near)
        differs = rules_of_run<RULES, BYTES, WITH_CHANGED, MARK, RED_ALONE>(low, high, a, g, foe_limit, i);
    else if (RULES == TWO_RACES && !near)
        differs = rules_of_run<RULES, BYTES, WITH_CHANGED, MARK, GREEN_ALONE>(low, high, a, g, foe_limit, i);
    else
        differs = rules_of_run<RULES, BYTES, WITH_CHANGED, MARK>(low, high, a, g, foe_limit, i);
    if (MARK) {
        // (A run never spans two mark words: 64 is a multiple of LANE_WORDS.)
        const int x = run * LANE_WORDS;
        marks[x / 64] |= nonzero_words(differs) << (x % 64);
    }
}

// With lanes of eight words, the sums and rules of every run: those of
// life/lane_kernel_wide.h, which the set's file includes after this one.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, bool SKIP, unsigned FOE>
LANE_CODE LANE_INLINE void rules_in_registers(const ColumnStep& step, const bool* applied, const bool* summed,
                                              unsigned foe_limit, std::uint64_t* marks);

// The rules of every run (with SKIP, of those marked in applied, the
// others given their changed cells alone); the columns they change marked
// in marks.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, bool SKIP, unsigned FOE>
LANE_CODE LANE_INLINE void rules_of_runs(const ColumnStep& step, const bool* applied, const bool* summed,
                                         unsigned foe_limit, std::uint64_t* marks)
{
    if constexpr (SUMS_IN_REGISTERS) {
        rules_in_registers<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE>(step, applied, summed, foe_limit, marks);
    } else {
        // (The one-race turbo kernel also steps RED fields for the other settings.)
        const bool turbo = RULES == ONE_RACE_TURBO || (RULES == TWO_RACES && step.turbo);
        const Half low = half_of(step, true), high = half_of(step, false);
        const BitField& from = *step.from;
        ColumnSums a, b;
        Occupied occupied = {}, green_occupied = {};  // under the two-race rules, red and green apart
        if (RULES == TWO_RACES) {
            column_sums<SKIP>(from.red, nullptr, summed, a, occupied);
            column_sums<SKIP>(from.green, nullptr, summed, b, green_occupied);
        } else if (RULES == ONE_RACE_TURBO) {
            column_sums<SKIP>(from.red, nullptr, summed, a, occupied);
        } else if (BYTES) {
            column_sums<SKIP>(*step.live, nullptr, summed, a, occupied);
        } else {
            column_sums<SKIP>(from.red, &from.green, summed, a, occupied);
        }
        for (int run = 0; run < RUNS; ++run) {
            const int i = FIRST_COLUMN_SLOT + run * LANE_WORDS;
            if (SKIP && !applied[run]) {
                if (WITH_CHANGED)
                    changed_as_before(low, i), changed_as_before(high, i);
                continue;
            }
            const bool near = occupied.run[run] || occupied.run[run + 1] || occupied.run[run + 2];
            const bool green_near = RULES == TWO_RACES && (green_occupied.run[run] || green_occupied.run[run + 1] ||
                                                           green_occupied.run[run + 2]);
            const SumsInMemory sa{&a, i}, sg{&b, i};
            rules_near<RULES, BYTES, WITH_CHANGED, MARK>(low, high, turbo, near, green_near, sa, sg, foe_limit, run,
                                                         marks);
        }
    }
}

// FOE: the foe limit when it is known here (the two-race full scan's 2, the
// turbo's 1 at foe allowance 0), which leaves the two-race rules a test as
// short as that for 2 (or the same one); 0: step.foe_limit, whatever it is.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, Marking MARKING, unsigned FOE = 0>
LANE_CODE __attribute__((noinline)) void step_columns_of(const ColumnStep& step)
{
    constexpr bool MARK = MARKING != NO_MARKS, SKIP = MARKING == MARKS_AND_SKIPS;
    const BitField& from = *step.from;
    const unsigned foe_limit = FOE != 0 ? FOE : step.foe_limit;
    if (SKIP && (step.from_marks->differs[0] | step.from_marks->differs[1]) == 0) {
        repeat_whole_field(step);
        return;
    }
    if (no_cell_in(from, BYTES ? step.live : nullptr)) {
        // An empty field stays empty under every rule, and nothing changes.
        // Its marks are the columns to held cells in, so that a run sees an
        // empty field repeat as it sees any other settled field.
        if (step.to_marks != nullptr)
            *step.to_marks = MARK ? columns_holding_cells(*step.to) : EVERY_COLUMN;
        for (BitPlane* p : {&step.to->red, &step.to->green, step.keep, step.changed})
            if (p != nullptr)
                clear_plane(*p);
        return;
    }
    // With SKIP, the runs whose rules are applied, and those whose column sums they read.
    bool applied[RUNS], summed[RUNS];
    if (SKIP) {
        const ColumnMarks& m = *step.from_marks;
        for (int r = 0; r < RUNS; ++r) {
            const std::uint64_t* const n = RUN_NEIGHBOURHOODS.columns[r];
            applied[r] = ((m.differs[0] & n[0]) | (m.differs[1] & n[1])) != 0;
        }
        summed[0] = applied[RUNS - 1] || applied[0] || applied[1 % RUNS];
        for (int r = 1; r < RUNS - 1; ++r)
            summed[r] = applied[r - 1] || applied[r] || applied[r + 1];
        summed[RUNS - 1] = applied[RUNS - 2] || applied[RUNS - 1] || applied[0];
    }
    std::uint64_t marks[2] = {0, 0};
    rules_of_runs<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE>(step, applied, summed, foe_limit, marks);
    for (BitPlane* p : {&step.to->red, &step.to->green, step.keep, step.changed})
        if (p != nullptr)
            zero_round_runs(p->low), zero_round_runs(p->high);
    if (step.to_marks != nullptr) {
        if (MARK)
            *step.to_marks = {{marks[0] & EVERY_COLUMN.differs[0], marks[1] & EVERY_COLUMN.differs[1]}};
        else
            *step.to_marks = EVERY_COLUMN;
    }
}

// In bits (a run) with the changed cells asked for, the foe limits of the
// two-race switches at foe allowance 0 have code of their own, but in the
// steps that only mark (a run's second, and a busy run's every 16th).
template <KernelRules RULES, Marking MARKING>
LANE_CODE LANE_INLINE void step_columns_by_foe_limit(const ColumnStep& step)
{
    if (RULES == TWO_RACES && MARKING != MARKS && step.foe_limit == 1)
        step_columns_of<RULES, false, true, MARKING, 1>(step);
    else if (RULES == TWO_RACES && MARKING != MARKS && step.foe_limit == 2)
        step_columns_of<RULES, false, true, MARKING, 2>(step);
    else
        step_columns_of<RULES, false, true, MARKING>(step);
}

// In bits with the changed cells asked for (as a run asks), what the step
// knows of its records; without them, no marks. (Without the changed cells,
// as life-slot run and the census step, the two-race foe limits have code
// of their own only where the processor has eight-word lanes: elsewhere,
// the page's among them, it would only make the code larger.)
template <KernelRules RULES>
LANE_CODE LANE_INLINE void step_columns_by_marking(const ColumnStep& step)
{
    const bool marks = step.to_marks != nullptr && step.before != StepsBefore::NONE;
    if (marks && step.before == StepsBefore::TWO && step.from_marks != nullptr)
        step_columns_by_foe_limit<RULES, MARKS_AND_SKIPS>(step);
    else if (marks)
        step_columns_by_foe_limit<RULES, MARKS>(step);
    else
        step_columns_by_foe_limit<RULES, NO_MARKS>(step);
}

template <KernelRules RULES>
LANE_CODE LANE_INLINE void step_columns_by_outputs(const ColumnStep& step)
{
    const bool bytes = step.live != nullptr;
    if (bytes && step.changed)
        step_columns_of<RULES, true, true, NO_MARKS>(step);
    else if (bytes)
        step_columns_of<RULES, true, false, NO_MARKS>(step);
    else if (step.changed)
        step_columns_by_marking<RULES>(step);
    else if (SUMS_IN_REGISTERS && RULES == TWO_RACES && step.foe_limit == 2)  // the full scan's, turbo's at allowance 1
        step_columns_of<RULES, false, false, NO_MARKS, SUMS_IN_REGISTERS ? 2 : 0>(step);
    else if (SUMS_IN_REGISTERS && RULES == TWO_RACES && step.foe_limit == 1)  // turbo's at foe allowance 0
        step_columns_of<RULES, false, false, NO_MARKS, SUMS_IN_REGISTERS ? 1 : 0>(step);
    else
        step_columns_of<RULES, false, false, NO_MARKS>(step);
}

// Whether no cell of p is set: the words of GROUP columns at a time taken
// together, without a branch a run (such loads go at several a cycle),
// looking no further than the first group that holds one. (Eight-word
// lanes take the whole plane at once, in thirteen loads.)
LANE_CODE LANE_INLINE bool plane_has_no_cell(const BitPlane& p)
{
    constexpr int GROUP = SUMS_IN_REGISTERS ? COVERED : 20;
    static_assert(COVERED % GROUP == 0 && GROUP % LANE_WORDS == 0);
    for (int first = FIRST_COLUMN_SLOT; first < FIRST_COLUMN_SLOT + COVERED; first += GROUP) {
        Lanes any{};
#pragma GCC unroll 16
        for (int x = 0; x < GROUP; x += LANE_WORDS)
            any |= load(p.low + first + x) | load(p.high + first + x);
        if (!none_set(any))
            return false;
    }
    return true;
}

LANE_CODE LANE_INLINE void step_columns_here(const ColumnStep& step)
{
    // On a field of RED cells alone (in bits) every setting of the switches
    // makes the same generation: a cell is born of three RED neighbours and
    // lives on with two or three, no GREEN cell counting against it under
    // the two-race rules, none to keep under the one-race full scan. The
    // one-race turbo counts RED cells alone and passes over the runs that
    // hold none: it is the fastest of them, and steps such a field whatever
    // the switches say. (With eight-word lanes and with two-word lanes, the
    // page's, where it was measured the faster; AVX2 and plain words keep
    // each setting's own.)
    if constexpr (SUMS_IN_REGISTERS || LANE_WORDS == 2) {
        const bool red_alone =
            step.live == nullptr && (step.two_races || !step.turbo) && plane_has_no_cell(step.from->green);
        if (red_alone || (!step.two_races && step.turbo))
            step_columns_by_outputs<ONE_RACE_TURBO>(step);
        else if (step.two_races)
            step_columns_by_outputs<TWO_RACES>(step);
        else
            step_columns_by_outputs<ONE_RACE_FULL>(step);
    } else if (step.two_races) {
        step_columns_by_outputs<TWO_RACES>(step);
    } else if (step.turbo) {
        step_columns_by_outputs<ONE_RACE_TURBO>(step);
    } else {
        step_columns_by_outputs<ONE_RACE_FULL>(step);
    }
}
