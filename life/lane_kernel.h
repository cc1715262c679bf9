// The generation kernel over column planes, written once over a few lane
// operations and compiled once for each instruction set. The file that
// includes it defines, before the include:
//   Lanes       the vector type: LANE_WORDS 64-bit words, one column each;
//   LANE_WORDS  1, 2, 4 or 8;
//   LANE_CODE   the attribute that compiles a function for the set (or nothing);
// and includes it inside a namespace of its own, so that each set's copies
// of these functions stay apart. The functions operate on plain words with
// the ordinary operators, which the compiler turns into the set's vector
// instructions.
//
// The work, for each plane whose cells are counted: the sums of each cell
// with the cells above and below it, as two bits per cell (column_sums);
// then, for each run of LANE_WORDS columns, the neighbour counts from the
// sums of the columns to the left, at and to the right, and the rules.

LANE_CODE inline Lanes load(const std::uint64_t* at)
{
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

LANE_CODE inline void store(std::uint64_t* at, Lanes v) { std::memcpy(at, &v, sizeof v); }

LANE_CODE inline bool none_set(Lanes v)
{
    std::uint64_t words[LANE_WORDS];
    std::memcpy(words, &v, sizeof v);
    std::uint64_t any = 0;
    for (std::uint64_t w : words)
        any |= w;
    return any == 0;
}

// The columns a whole number of runs covers: 100, or 104 for runs of 8.
constexpr int COVERED = (FIELD_SIDE + LANE_WORDS - 1) / LANE_WORDS * LANE_WORDS;

// A plane's sums of each cell with the cells above and below it (rows
// wrapping 0 <-> 99): bit 0 and bit 1, low and high words, with column 99
// again before column 0 and column 0 again after column 99.
struct ColumnSums {
    alignas(64) std::uint64_t s0_low[COLUMN_SLOTS], s1_low[COLUMN_SLOTS];
    alignas(64) std::uint64_t s0_high[COLUMN_SLOTS], s1_high[COLUMN_SLOTS];
};

// The sums of plane a, or of a and b together (b may be null).
LANE_CODE inline void column_sums(const BitPlane& a, const BitPlane* b, ColumnSums& s)
{
    for (int x = 0; x < COVERED; x += LANE_WORDS) {
        const int i = FIRST_COLUMN_SLOT + x;
        Lanes low = load(a.low + i), high = load(a.high + i);
        if (b != nullptr)
            low |= load(b->low + i), high |= load(b->high + i);
        // The cell above row 0 is row 99 (bit 35 of high), the one below row 99 is row 0.
        const Lanes up_low = low << 1 | ((high >> (HIGH_ROWS - 1)) & 1);
        const Lanes up_high = (high << 1 | low >> 63) & HIGH_ROWS_MASK;
        const Lanes down_low = low >> 1 | high << 63;
        const Lanes down_high = high >> 1 | (low & 1) << (HIGH_ROWS - 1);
        store(s.s0_low + i, up_low ^ low ^ down_low);
        store(s.s1_low + i, (up_low & low) | (down_low & (up_low ^ low)));
        store(s.s0_high + i, up_high ^ high ^ down_high);
        store(s.s1_high + i, (up_high & high) | (down_high & (up_high ^ high)));
    }
    std::uint64_t* const words[4] = {s.s0_low, s.s1_low, s.s0_high, s.s1_high};
    for (std::uint64_t* w : words) {
        w[FIRST_COLUMN_SLOT - 1] = w[FIRST_COLUMN_SLOT + FIELD_SIDE - 1];
        w[FIRST_COLUMN_SLOT + FIELD_SIDE] = w[FIRST_COLUMN_SLOT];
        for (int x = FIELD_SIDE + 1; x <= COVERED; ++x)
            w[FIRST_COLUMN_SLOT + x] = 0;
    }
}

// A count 0..8 per cell as four bit slices.
struct LaneCount {
    Lanes b0, b1, b2, b3;
};

// The neighbour counts of the cells at slot i (low or high words), from the
// sums of the columns round them; cell: the counted plane's own cells.
LANE_CODE inline LaneCount count_at(const std::uint64_t* s0, const std::uint64_t* s1, int i, Lanes cell)
{
    const Lanes l0 = load(s0 + i - 1), l1 = load(s1 + i - 1);
    const Lanes r0 = load(s0 + i + 1), r1 = load(s1 + i + 1);
    const Lanes m0 = load(s0 + i), m1 = load(s1 + i);
    // The middle column's sum less the cell itself.
    const Lanes c0 = m0 ^ cell, c1 = m1 & (m0 | ~cell);
    const Lanes b0 = l0 ^ r0 ^ c0, carry0 = (l0 & r0) | (c0 & (l0 ^ r0));
    const Lanes twos = l1 ^ r1 ^ c1, fours = (l1 & r1) | (c1 & (l1 ^ r1));
    const Lanes b1 = twos ^ carry0, carry1 = twos & carry0;
    return {b0, b1, fours ^ carry1, fours & carry1};
}

LANE_CODE inline Lanes is_three(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1 & n.b0; }
LANE_CODE inline Lanes is_two(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1 & ~n.b0; }
LANE_CODE inline Lanes two_or_three(const LaneCount& n) { return ~n.b3 & ~n.b2 & n.b1; }

// The cells whose count is at most limit (0..8 or more), without a branch:
// n > limit on the low three bits, decided from the top bit down.
LANE_CODE inline Lanes at_most(const LaneCount& n, unsigned limit)
{
    if (limit >= 8)
        return ~(n.b0 & 0);
    const std::uint64_t c0 = limit & 1 ? ~std::uint64_t{0} : 0, c1 = limit & 2 ? ~std::uint64_t{0} : 0,
                        c2 = limit & 4 ? ~std::uint64_t{0} : 0;
    const Lanes above = (n.b2 & ~c2) | (~(n.b2 ^ c2) & ((n.b1 & ~c1) | (~(n.b1 ^ c1) & n.b0 & ~c0)));
    return ~n.b3 & ~above;
}

// The words of one half (low or high) of a run of columns.
struct Half {
    const std::uint64_t *red, *green, *live;
    std::uint64_t *to_red, *to_green, *keep, *changed;
};

LANE_CODE inline void finish(const Half& h, int i, Lanes red, Lanes green, Lanes to_red, Lanes to_green)
{
    store(h.to_red + i, to_red);
    store(h.to_green + i, to_green);
    if (h.changed != nullptr)
        store(h.changed + i, (red ^ to_red) | (green ^ to_green));
}

LANE_CODE inline void one_race_run(const Half& h, const std::uint64_t* s0, const std::uint64_t* s1, bool turbo,
                                   int i)
{
    const Lanes red = load(h.red + i), green = load(h.green + i);
    const Lanes live = h.live != nullptr ? load(h.live + i) : red | green;
    const Lanes zero = red & 0;
    if (turbo) {
        // Only RED neighbours count; a live cell with two or three lives on
        // as RED, an empty one with three is born RED.
        const LaneCount n = count_at(s0, s1, i, red);
        finish(h, i, red, green, two_or_three(n) & (n.b0 | live), zero);
        return;
    }
    const LaneCount n = count_at(s0, s1, i, live);
    const Lanes three = is_three(n), two = is_two(n);
    if (h.keep != nullptr) {
        store(h.keep + i, two & live);
        finish(h, i, red, green, three, zero);
    } else {
        finish(h, i, red, green, three | (two & red), two & green);
    }
}

LANE_CODE inline void two_race_run(const Half& h, const ColumnSums& reds, const ColumnSums& greens, bool low,
                                   unsigned foe_limit, int i)
{
    const Lanes red = load(h.red + i), green = load(h.green + i);
    const Lanes live = h.live != nullptr ? load(h.live + i) : red | green;
    const LaneCount r = low ? count_at(reds.s0_low, reds.s1_low, i, red) : count_at(reds.s0_high, reds.s1_high, i, red);
    const LaneCount g =
        low ? count_at(greens.s0_low, greens.s1_low, i, green) : count_at(greens.s0_high, greens.s1_high, i, green);
    // An EMPTY cell is born into a race with three of it and at most two of
    // the other; a cell of a race lives on with two or three of its own and
    // at most foe_limit of the other; any other byte dies.
    const Lanes empty = ~live;
    const Lanes to_red = (empty & is_three(r) & at_most(g, 2)) | (red & two_or_three(r) & at_most(g, foe_limit));
    const Lanes to_green = (empty & is_three(g) & at_most(r, 2)) | (green & two_or_three(g) & at_most(r, foe_limit));
    finish(h, i, red, green, to_red, to_green);
}

// Whether the sums of the columns round a run are all 0: no counted cell
// within a column of it.
LANE_CODE inline bool nothing_round(const ColumnSums& s, int i)
{
    Lanes any = load(s.s0_low + i - 1) | load(s.s0_low + i) | load(s.s0_low + i + 1);
    any |= load(s.s0_high + i - 1) | load(s.s0_high + i) | load(s.s0_high + i + 1);
    any |= load(s.s1_low + i - 1) | load(s.s1_low + i) | load(s.s1_low + i + 1);
    any |= load(s.s1_high + i - 1) | load(s.s1_high + i) | load(s.s1_high + i + 1);
    return none_set(any);
}

// A run with no counted cell round it, under turbo: every cell becomes EMPTY.
LANE_CODE inline void empty_run(const Half& h, int i)
{
    const Lanes red = load(h.red + i), green = load(h.green + i), zero = red & 0;
    finish(h, i, red, green, zero, zero);
}

LANE_CODE inline void zero_outside_columns(std::uint64_t* w)
{
    for (int k = 0; k < FIRST_COLUMN_SLOT; ++k)
        w[k] = 0;
    for (int k = FIRST_COLUMN_SLOT + FIELD_SIDE; k < COLUMN_SLOTS; ++k)
        w[k] = 0;
}

LANE_CODE inline void step_columns_here(const ColumnStep& step)
{
    const BitField& from = *step.from;
    BitField& to = *step.to;
    auto half = [&](bool low) {
        auto words = [low](const BitPlane* p) -> const std::uint64_t* {
            return p == nullptr ? nullptr : low ? p->low : p->high;
        };
        auto out = [low](BitPlane* p) -> std::uint64_t* { return p == nullptr ? nullptr : low ? p->low : p->high; };
        return Half{words(&from.red), words(&from.green), words(step.live), out(&to.red),
                    out(&to.green),   out(step.keep),     out(step.changed)};
    };
    const Half low = half(true), high = half(false);
    if (step.two_races) {
        ColumnSums reds, greens;
        column_sums(from.red, nullptr, reds);
        column_sums(from.green, nullptr, greens);
        for (int x = 0; x < COVERED; x += LANE_WORDS) {
            const int i = FIRST_COLUMN_SLOT + x;
            if (step.turbo && nothing_round(reds, i) && nothing_round(greens, i)) {
                // Cells of bytes other than RED and GREEN die as well.
                empty_run(low, i), empty_run(high, i);
                continue;
            }
            two_race_run(low, reds, greens, true, step.foe_limit, i);
            two_race_run(high, reds, greens, false, step.foe_limit, i);
        }
    } else {
        ColumnSums sums;
        if (step.turbo)
            column_sums(from.red, nullptr, sums);
        else if (step.live != nullptr)
            column_sums(*step.live, nullptr, sums);
        else
            column_sums(from.red, &from.green, sums);
        for (int x = 0; x < COVERED; x += LANE_WORDS) {
            const int i = FIRST_COLUMN_SLOT + x;
            if (step.turbo && nothing_round(sums, i)) {
                empty_run(low, i), empty_run(high, i);
                continue;
            }
            one_race_run(low, sums.s0_low, sums.s1_low, step.turbo, i);
            one_race_run(high, sums.s0_high, sums.s1_high, step.turbo, i);
        }
    }
    for (BitPlane* p : {&to.red, &to.green, step.keep, step.changed})
        if (p != nullptr)
            zero_outside_columns(p->low), zero_outside_columns(p->high);
}
