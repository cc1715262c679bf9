// The generation kernel's column sums and rules for lanes of eight words
// (AVX-512): included by life/lanes_avx512.cpp after life/lane_kernel.h,
// inside the same namespace, and called from its rules_of_runs.
//
// The low words (rows 0..63) and the high words (rows 64..99) are stepped
// in two passes over the runs, so that everything one pass keeps at hand
// fits the 32 registers: for each counted plane, the sums (sums of each
// cell with the cells above and below it) of the run before, the run and
// the run after. Each run's sums are made once, as the run after; the
// words to either side come from the three in hand by word shifts across
// two of them (valign: no load one word off, which would cross cache
// lines, and no store of the sums), and the rules are three-input logic
// instructions (vpternlog).
//
// The counts here include the cell itself: the sum of three columns' sums,
// 0..9, as s0 + 2 (k + t0) + 4 t1 (the low bits' sum and carry, the high
// bits' sum and carry). With m = k + t0 + 2 t1, a total of 3 is s0 and
// m = 1, one of 4 is not s0 and m = 2. A RED cell with two or three RED
// neighbours has a RED total of 3 or 4, an EMPTY cell with three a total of
// 3; a race's count of a cell not of that race is its neighbours alone.
// Nothing is subtracted.
//
// The last run holds columns 96..99 in its words 0..3. Its words 4..7 take
// columns 0..3 in the sums, so that column 99 finds column 0 to its right,
// and what the rules make of them is not stored: those slots stay 0.

// The truth table of f(a, b, c) as vpternlog takes it: bit 4a + 2b + c.
template <typename F>
constexpr int truth_table(F f)
{
    int table = 0;
    for (int i = 0; i < 8; ++i)
        if (f((i & 4) != 0, (i & 2) != 0, (i & 1) != 0))
            table |= 1 << i;
    return table;
}

// vpternlog writes over its first operand: where the first one given is
// still needed afterwards, the compiler copies it first. So the calls below
// give first, where they can, an operand used there for the last time,
// with the truth table written in that order. (Not at the price of a
// longer chain: a carry made from the sum waits for it, and measured the
// slower, copy and all.)
template <int TABLE>
LANE_CODE LANE_INLINE Lanes logic(Lanes a, Lanes b, Lanes c)
{
    return Lanes(_mm512_ternarylogic_epi64(__m512i(a), __m512i(b), __m512i(c), TABLE));
}

constexpr int SUM3 = truth_table([](bool a, bool b, bool c) { return a ^ b ^ c; });
constexpr int CARRY3 = truth_table([](bool a, bool b, bool c) { return (a && b) || (c && (a || b)); });
constexpr int OR3 = truth_table([](bool a, bool b, bool c) { return a || b || c; });
constexpr int NONE3 = truth_table([](bool a, bool b, bool c) { return !(a || b || c); });
constexpr int EITHER_AND = truth_table([](bool a, bool b, bool c) { return (a || b) && c; });
constexpr int OR_BOTH = truth_table([](bool a, bool b, bool c) { return a || (b && c); });
constexpr int AND3 = truth_table([](bool a, bool b, bool c) { return a && b && c; });
constexpr int AND_EITHER = truth_table([](bool a, bool b, bool c) { return a && (b || c); });
// Of a total's m = k + t0 + 2 t1: whether m is 1, or 2.
constexpr int M_IS_ONE = truth_table([](bool t1, bool t0, bool k) { return !t1 && t0 != k; });
constexpr int M_IS_TWO = truth_table([](bool k, bool t1, bool t0) { return t1 ? !t0 && !k : t0 && k; });
// x where s is not set, y where it is.
constexpr int UNLESS_S = truth_table([](bool x, bool s, bool y) { return s ? y : x; });
// A total's n = a + 2 (b + t1) is 2.
constexpr int N_IS_TWO = truth_table([](bool a, bool b, bool t1) { return !a && b != t1; });
// Not a cell, or a equal to s0.
constexpr int UNLESS_EQUAL = truth_table([](bool cell, bool a, bool s0) { return !cell || a == s0; });

// The words of a and b side by side from word K of b on: K = 7 gives each
// word of a its left neighbour (b the run before), K = 1 each word of b its
// right one (a the run after).
template <int K>
LANE_CODE LANE_INLINE Lanes align(Lanes a, Lanes b)
{
    // (The masked form: GCC 12's plain one passes a placeholder vector it warns
    // of.)
    return Lanes(_mm512_maskz_alignr_epi64(0xFF, __m512i(a), __m512i(b), K));
}

// One half's sums of a run of a counted plane: bit 0 and bit 1 of each
// cell's sum with the cells above and below it (rows wrapping 0 <-> 99).
struct HalfSums {
    Lanes s0, s1;
};

template <bool HIGH>
LANE_CODE LANE_INLINE HalfSums half_sums_of(Lanes low, Lanes high)
{
    const Lanes zero = low & 0;
    Lanes up, middle, down;
    if (HIGH) {
        // Row 63 above row 64; row 0 below row 99, at bit 35.
        up = logic<EITHER_AND>(high << 1, low >> 63, zero | HIGH_ROWS_MASK);
        down = logic<OR_BOTH>(high >> 1, low << (HIGH_ROWS - 1), zero | std::uint64_t{1} << (HIGH_ROWS - 1));
        middle = high;
    } else {
        // Row 99 (bit 35 of high, its top row) above row 0; row 64 below row 63.
        up = low << 1 | high >> (HIGH_ROWS - 1);
        down = low >> 1 | high << 63;
        middle = low;
    }
    const Lanes carry = logic<CARRY3>(up, middle, down);
    return {logic<SUM3>(down, up, middle), carry};
}

// Column 99's sums in the word before run 0's first, and the last run's
// words 4..7 as columns 0..3 (from the first run's).
LANE_CODE LANE_INLINE HalfSums column_99_before(const HalfSums& last)
{
    static_assert(COLUMNS_IN_LAST_RUN == 4, "the last run's words 4..7 take columns 0..3");
    return {__builtin_shufflevector(last.s0, last.s0, 3, 3, 3, 3, 3, 3, 3, 3),
            __builtin_shufflevector(last.s1, last.s1, 3, 3, 3, 3, 3, 3, 3, 3)};
}
LANE_CODE LANE_INLINE HalfSums first_after_last(const HalfSums& last, const HalfSums& first)
{
    return {__builtin_shufflevector(last.s0, first.s0, 0, 1, 2, 3, 8, 9, 10, 11),
            __builtin_shufflevector(last.s1, first.s1, 0, 1, 2, 3, 8, 9, 10, 11)};
}

// The count of cells round each cell, the cell itself among them, from the
// sums of the run before, the run and the run after.
struct Total {
    Lanes s0, k, t0, t1;
};

LANE_CODE LANE_INLINE Total total_of(const HalfSums& before, const HalfSums& at, const HalfSums& after)
{
    Lanes l0 = align<LANE_WORDS - 1>(at.s0, before.s0), r0 = align<1>(after.s0, at.s0);
    Lanes l1 = align<LANE_WORDS - 1>(at.s1, before.s1), r1 = align<1>(after.s1, at.s1);
    const Lanes k = logic<CARRY3>(l0, at.s0, r0), s0 = logic<SUM3>(r0, l0, at.s0);
    const Lanes t1 = logic<CARRY3>(l1, at.s1, r1), t0 = logic<SUM3>(r1, l1, at.s1);
    return {s0, k, t0, t1};
}

LANE_CODE LANE_INLINE Lanes m_is_one(const Total& t) { return logic<M_IS_ONE>(t.t1, t.t0, t.k); }
LANE_CODE LANE_INLINE Lanes m_is_two(const Total& t) { return logic<M_IS_TWO>(t.k, t.t1, t.t0); }

// The cells whose total is at most limit, for a limit without a test of
// its own: from the total's four bits.
LANE_CODE LANE_INLINE Lanes total_at_most(const Total& t, unsigned limit)
{
    const Lanes carry = t.k & t.t0;
    return at_most(LaneCount{t.s0, t.k ^ t.t0, carry ^ t.t1, carry & t.t1}, limit);
}

// The two-race rules ask of each race's total whether it is 3 or 4 (a
// birth, or a survivor with two or three, by s0), and of the other race's
// whether it is at most 2 (births, and survivors under the full scan's
// limit) or 1 (survivors at turbo's foe allowance 0). With n = m + s0 =
// k + t0 + s0 + 2 t1 = a + 2 (b + t1) (a and b the sum and carry of k, t0
// and s0), a total of 3 or 4 is n = 2: a not set and b + t1 = 1; one of at
// most 2 is n <= 1: neither b nor t1 set; one of at most 1 is that, with a
// equal to s0 (m = 0).
struct RaceTotal {
    Lanes s0, a, b, t1;
    Total total;  // (for total_at_most alone)
};

LANE_CODE LANE_INLINE RaceTotal race_total(const Total& t)
{
    return {t.s0, logic<SUM3>(t.k, t.t0, t.s0), logic<CARRY3>(t.k, t.t0, t.s0), t.t1, t};
}

// One race's new cells under the two-race rules: own, the race's total;
// foe, the other's; cell, the race's cells; foe_cell, the cells that may
// not become the race's (the other race's, or any live byte not of it).
template <unsigned FOE>
LANE_CODE LANE_INLINE Lanes race_next(const RaceTotal& own, const RaceTotal& foe, Lanes cell, Lanes foe_cell,
                                     unsigned foe_limit)
{
    // A total of 3 on an EMPTY cell, of 3 or 4 on the race's own.
    const Lanes own_next = logic<AND_EITHER>(logic<N_IS_TWO>(own.a, own.b, own.t1), own.s0, cell);
    // At most 2 of the other race, and not a cell barred.
    const Lanes allowed = logic<NONE3>(foe.b, foe.t1, foe_cell);
    if (FOE == 2)
        return own_next & allowed;
    if (FOE == 1)
        return logic<AND3>(own_next, allowed, logic<UNLESS_EQUAL>(cell, foe.a, foe.s0));
    // (A survivor's limit above 2, with a birth's of 2.)
    const Lanes births_limit = ~(foe.b | foe.t1), limit = total_at_most(foe.total, foe_limit);
    return own_next & ~foe_cell & ((cell & limit) | (~cell & births_limit));
}

// The words of the field's columns: in the last run, words 0..3.
template <bool LAST>
LANE_CODE LANE_INLINE Lanes in_field(Lanes v)
{
    return LAST ? Lanes(_mm512_maskz_mov_epi64((1u << COLUMNS_IN_LAST_RUN) - 1, __m512i(v))) : v;
}

// A run's sums in one half of the counted planes: a (under the two-race
// rules the RED cells'), g (the GREEN cells', under those rules alone).
struct RunSumsOfHalf {
    HalfSums a, g;
};

// Also sets the run's bit (r + 1) in occupied where a counted cell is in it.
template <KernelRules RULES, bool BYTES, bool HIGH>
LANE_CODE LANE_INLINE RunSumsOfHalf sums_of_run(const ColumnStep& step, int run, std::uint32_t& occupied)
{
    const int i = FIRST_COLUMN_SLOT + run * LANE_WORDS;
    const BitField& f = *step.from;
    RunSumsOfHalf r;
    Lanes low, high;
    if (RULES != ONE_RACE_FULL)
        low = load(f.red.low + i), high = load(f.red.high + i);
    else if (BYTES)
        low = load(step.live->low + i), high = load(step.live->high + i);
    else
        low = load(f.red.low + i) | load(f.green.low + i), high = load(f.red.high + i) | load(f.green.high + i);
    r.a = half_sums_of<HIGH>(low, high);
    Lanes any = low | high;
    if (RULES == TWO_RACES) {
        const Lanes green_low = load(f.green.low + i), green_high = load(f.green.high + i);
        r.g = half_sums_of<HIGH>(green_low, green_high);
        any = logic<OR3>(any, green_low, green_high);
    } else {
        r.g = r.a;
    }
    // (Once, in the pass over the low words.)
    if (!HIGH)
        occupied |= std::uint32_t{nonzero_words(any) != 0} << (run + 1);
    return r;
}

// What a run's rules make of one half, from the sums of the run before, the
// run and the run after; MARK: the words that differ from what to held.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, unsigned FOE, bool LAST>
LANE_CODE LANE_INLINE Lanes wide_rules_at(const Half& h, const RunSumsOfHalf& before, const RunSumsOfHalf& at,
                                          const RunSumsOfHalf& after, bool near, unsigned foe_limit, int run)
{
    const int i = FIRST_COLUMN_SLOT + run * LANE_WORDS;
    const Lanes red = load(h.red + i), green = load(h.green + i);
    const Lanes zero = red & 0;
    Lanes to_red = zero, to_green = zero;
    if (near) {
        const Total t = total_of(before.a, at.a, after.a);
        if (RULES == ONE_RACE_TURBO) {
            // RED neighbours alone count. Born of three, a RED cell lives on
            // with two or three (a total of 3 or 4), a cell of another byte
            // becomes RED with two or three (a total of 2 or 3).
            const Lanes other = BYTES ? load(h.live + i) & ~red : green;
            const Lanes one = m_is_one(t);
            to_red = logic<UNLESS_S>(logic<UNLESS_S>(m_is_two(t) & red, one, other), t.s0, one);
        } else if (RULES == ONE_RACE_FULL) {
            // Every live cell counts: a total of 3 makes an EMPTY or RED cell
            // RED (born, or with two kept), one of 4 makes a live cell RED
            // (three neighbours); a total of 3 keeps a GREEN cell (in bytes,
            // a live cell) as it is.
            const Lanes one = m_is_one(t), two = m_is_two(t);
            if (BYTES) {
                const Lanes live = load(h.live + i);
                to_red = logic<UNLESS_S>(two & live, t.s0, one & ~live);
                store(h.keep + i, in_field<LAST>(logic<AND3>(one, t.s0, live)));
            } else {
                to_red = logic<UNLESS_S>(logic<AND_EITHER>(two, red, green), t.s0, one & ~green);
                to_green = logic<AND3>(one, t.s0, green);
            }
        } else {
            // An EMPTY cell is born into a race with three of it and at most
            // two of the other; a cell of a race lives on with two or three
            // of its own and at most foe_limit of the other; any other byte
            // dies.
            const RaceTotal r = race_total(t), g = race_total(total_of(before.g, at.g, after.g));
            const Lanes live = BYTES ? load(h.live + i) : zero;
            to_red = race_next<FOE>(r, g, red, BYTES ? live & ~red : green, foe_limit);
            to_green = race_next<FOE>(g, r, green, BYTES ? live & ~green : red, foe_limit);
        }
        to_red = in_field<LAST>(to_red), to_green = in_field<LAST>(to_green);
    } else if (RULES == ONE_RACE_FULL && BYTES) {
        store(h.keep + i, zero);
    }
    return finish<WITH_CHANGED, MARK>(h, i, red, green, to_red, to_green);
}

// The rules of run `run` in one half (with SKIP, only if marked in applied:
// otherwise its changed cells alone); the columns they change marked in
// marks.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, bool SKIP, unsigned FOE, bool LAST>
LANE_CODE LANE_INLINE void wide_run(const Half& h, const RunSumsOfHalf& before, const RunSumsOfHalf& at,
                                    const RunSumsOfHalf& after, std::uint32_t occupied, const bool* applied,
                                    unsigned foe_limit, int run, std::uint64_t* marks)
{
    if (SKIP && !applied[run]) {
        if (WITH_CHANGED)
            changed_as_before(h, FIRST_COLUMN_SLOT + run * LANE_WORDS);
        return;
    }
    // No counted cell in or beside the run: every cell becomes EMPTY, under
    // every rule.
    const bool near = (occupied >> run & 7) != 0;
    const Lanes differs =
        wide_rules_at<RULES, BYTES, WITH_CHANGED, MARK, FOE, LAST>(h, before, at, after, near, foe_limit, run);
    if (MARK) {
        // (A run never spans two mark words: 64 is a multiple of LANE_WORDS.)
        const int x = run * LANE_WORDS;
        marks[x / 64] |= nonzero_words(differs) << (x % 64);
    }
}

// One pass over the runs, in the low words or in the high ones; the pass
// over the low words finds the runs that hold a counted cell (occupied), and
// the pass over the high ones reads them.
template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, bool SKIP, unsigned FOE, bool HIGH>
LANE_CODE LANE_INLINE void wide_pass(const ColumnStep& step, const bool* applied, const bool* summed,
                                     std::uint32_t& occupied, unsigned foe_limit, std::uint64_t* marks)
{
    const Half h = half_of(step, !HIGH);
    // The first and the last run first, for round the torus.
    const RunSumsOfHalf first = sums_of_run<RULES, BYTES, HIGH>(step, 0, occupied);
    const RunSumsOfHalf last = sums_of_run<RULES, BYTES, HIGH>(step, LAST_RUN, occupied);
    if (!HIGH)
        occupied |= (occupied >> RUNS & 1) | (occupied >> 1 & 1) << (RUNS + 1);
    const RunSumsOfHalf last_then_first = {first_after_last(last.a, first.a), first_after_last(last.g, first.g)};
    RunSumsOfHalf before = {column_99_before(last.a), column_99_before(last.g)}, at = first;
    for (int run = 0; run + 1 < LAST_RUN; ++run) {
        RunSumsOfHalf after = at;
        if (!SKIP || summed[run + 1])
            after = sums_of_run<RULES, BYTES, HIGH>(step, run + 1, occupied);
        wide_run<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE, false>(h, before, at, after, occupied, applied, foe_limit,
                                                                     run, marks);
        before = at;
        at = after;
    }
    wide_run<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE, false>(h, before, at, last_then_first, occupied, applied,
                                                                 foe_limit, LAST_RUN - 1, marks);
    wide_run<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE, true>(h, at, last_then_first, last_then_first, occupied,
                                                                applied, foe_limit, LAST_RUN, marks);
}

template <KernelRules RULES, bool BYTES, bool WITH_CHANGED, bool MARK, bool SKIP, unsigned FOE>
LANE_CODE LANE_INLINE void rules_in_registers(const ColumnStep& step, const bool* applied, const bool* summed,
                                              unsigned foe_limit, std::uint64_t* marks)
{
    std::uint32_t occupied = 0;
    wide_pass<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE, false>(step, applied, summed, occupied, foe_limit, marks);
    wide_pass<RULES, BYTES, WITH_CHANGED, MARK, SKIP, FOE, true>(step, applied, summed, occupied, foe_limit, marks);
}
