// A grid's bytes to bit strings and back (life/cell_bits.h), written once
// over the lane operations of life/lane_ops.h and compiled once for each
// instruction set: the file of the set includes it after those, inside the
// same namespace.
//
// The strings' word k holds cells 64 k .. 64 k + 63, one lane of
// LANE_BYTES cells after another. The grid's last word holds 16 cells; in
// sets whose lanes are wider, those are read into a lane filled with 0 and
// only they are written back, so nothing past the grid is touched.

constexpr int FULL_WORDS = FIELD_CELLS / 64;  // 156 words of 64 cells
constexpr int TAIL_CELLS = FIELD_CELLS % 64;  // and 16 in the last
static_assert(TAIL_CELLS != 0 && 64 % LANE_BYTES == 0, "a last word of part of a lane at most");

// The lanes of a word of CELLS cells (64, or TAIL_CELLS), and the bits of
// each lane that are cells.
template <int CELLS>
constexpr int LANES_IN_WORD = (CELLS + LANE_BYTES - 1) / LANE_BYTES;
template <int CELLS>
constexpr int CELLS_IN_LANE = CELLS < LANE_BYTES ? CELLS : LANE_BYTES;
template <int CELLS>
constexpr std::uint64_t LANE_CELLS =
    CELLS_IN_LANE<CELLS> == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << CELLS_IN_LANE<CELLS>) - 1;

// The bits of a word of CELLS cells that are cells.
template <int CELLS>
constexpr std::uint64_t WORD_CELLS = CELLS == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << CELLS) - 1;

// Word i of a lane of several words (dependent on CELLS, so that it is
// compiled only for the sets whose lanes hold more cells than the last word).
template <int CELLS, typename V>
LANE_CODE LANE_INLINE void set_word(V& v, int i, std::uint64_t w)
{
    v[i] = w;
}

// Lane j of the word of CELLS cells from `at`.
template <int CELLS>
LANE_CODE LANE_INLINE Lanes load_lane(const std::uint8_t* at, int j)
{
    if constexpr (CELLS % LANE_BYTES == 0) {
        return load_bytes(at + j * LANE_BYTES);
    } else {
        // Word by word into the lane's register: the cells copied into its
        // memory instead would be read back whole only after the narrower
        // store has finished.
        static_assert(CELLS % 8 == 0, "whole words of cells");
        Lanes v = every_byte(0);
        for (int i = 0; i < CELLS / 8; ++i) {
            std::uint64_t w;
            std::memcpy(&w, at + 8 * i, sizeof w);
            set_word<CELLS>(v, i, w);
        }
        return v;
    }
}

template <int CELLS>
LANE_CODE LANE_INLINE void store_lane(std::uint8_t* at, int j, Lanes v)
{
    if (CELLS % LANE_BYTES == 0)
        store_bytes(at + j * LANE_BYTES, v);
    else
        std::memcpy(at, &v, CELLS % LANE_BYTES);
}

// Writes lane j when any of its bytes differs from v (a lane that holds
// its bytes already is not stored again). Returns the cells that differ,
// as bits.
template <int CELLS>
LANE_CODE LANE_INLINE std::uint64_t store_changes(std::uint8_t* at, int j, Lanes v)
{
    const std::uint64_t changed = ~equal_bytes(load_lane<CELLS>(at, j), v) & LANE_CELLS<CELLS>;
    if (changed != 0)
        store_lane<CELLS>(at, j, v);
    return changed;
}

// ---- Bytes to bits ----

// Which strings a call asks for (and whether the copy), as template
// arguments: each combination is compiled apart, so that no test of them is
// left in the loops and nothing is worked out that is not asked for.
constexpr unsigned ASK_LIVE = 1, ASK_RED = 2, ASK_GREEN = 4, ASK_COPY = 8;

template <int CELLS, unsigned ASKED>
LANE_CODE LANE_INLINE void cell_bits_of_word(const std::uint8_t* grid, int k, std::uint64_t* live,
                                             std::uint64_t* red, std::uint64_t* green, std::uint8_t* copy)
{
    const std::uint8_t* at = grid + 64 * k;
    const Lanes zero = every_byte(0), reds = every_byte(RED), greens = every_byte(GREEN);
    std::uint64_t empty = 0, r = 0, g = 0;
    for (int j = 0; j < LANES_IN_WORD<CELLS>; ++j) {
        const Lanes v = load_lane<CELLS>(at, j);
        if (ASKED & ASK_COPY)
            store_lane<CELLS>(copy + 64 * k, j, v);
        const int shift = j * LANE_BYTES;
        if (ASKED & ASK_LIVE)
            empty |= equal_bytes(v, zero) << shift;
        if (ASKED & ASK_RED)
            r |= equal_bytes(v, reds) << shift;
        if (ASKED & ASK_GREEN)
            g |= equal_bytes(v, greens) << shift;
    }
    if (ASKED & ASK_LIVE)
        live[k] = ~empty & WORD_CELLS<CELLS>;
    if (ASKED & ASK_RED)
        red[k] = r;
    if (ASKED & ASK_GREEN)
        green[k] = g;
}

template <unsigned ASKED>
LANE_CODE void cell_bits_asked(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                               std::uint64_t* green, std::uint8_t* copy)
{
    for (int k = 0; k < FULL_WORDS; ++k)
        cell_bits_of_word<64, ASKED>(grid, k, live, red, green, copy);
    cell_bits_of_word<TAIL_CELLS, ASKED>(grid, FULL_WORDS, live, red, green, copy);
}

// The variant for `asked`, by direct calls (no call through a pointer, which
// the page's ASYNCIFY would take to reach a wait).
template <std::size_t... ASKED>
LANE_CODE LANE_INLINE void cell_bits_by(unsigned asked, std::index_sequence<ASKED...>, const std::uint8_t* grid,
                                        std::uint64_t* live, std::uint64_t* red, std::uint64_t* green,
                                        std::uint8_t* copy)
{
    ((asked == ASKED ? cell_bits_asked<ASKED>(grid, live, red, green, copy) : void()), ...);
}

LANE_CODE void cell_bits_here(const std::uint8_t* grid, std::uint64_t* live, std::uint64_t* red,
                              std::uint64_t* green, std::uint8_t* copy)
{
    const unsigned asked = (live != nullptr ? ASK_LIVE : 0) | (red != nullptr ? ASK_RED : 0) |
                           (green != nullptr ? ASK_GREEN : 0) | (copy != nullptr ? ASK_COPY : 0);
    cell_bits_by(asked, std::make_index_sequence<16>(), grid, live, red, green, copy);
}

template <int CELLS>
LANE_CODE LANE_INLINE std::uint64_t differing_bits_of_word(const std::uint8_t* a, const std::uint8_t* b, int k)
{
    // The equal cells gathered, turned round once for the word.
    std::uint64_t same = 0;
    for (int j = 0; j < LANES_IN_WORD<CELLS>; ++j)
        same |= equal_bytes(load_lane<CELLS>(a + 64 * k, j), load_lane<CELLS>(b + 64 * k, j)) << (j * LANE_BYTES);
    return ~same & WORD_CELLS<CELLS>;
}

LANE_CODE void differing_bits_here(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t* out)
{
    for (int k = 0; k < FULL_WORDS; ++k)
        out[k] = differing_bits_of_word<64>(a, b, k);
    out[FULL_WORDS] = differing_bits_of_word<TAIL_CELLS>(a, b, FULL_WORDS);
}

template <int CELLS>
LANE_CODE LANE_INLINE Lanes any_byte_of_word(const std::uint8_t* grid, int k)
{
    Lanes any = load_lane<CELLS>(grid + 64 * k, 0);
    for (int j = 1; j < LANES_IN_WORD<CELLS>; ++j)
        any |= load_lane<CELLS>(grid + 64 * k, j);
    return any;
}

LANE_CODE bool grid_is_empty_here(const std::uint8_t* grid)
{
    // Four words (256 cells) between the tests, so that a field with a live
    // cell near the start is given up on soon and an empty one is read
    // without a test at every lane.
    static_assert(FULL_WORDS % 4 == 0, "whole groups of four words");
    for (int k = 0; k < FULL_WORDS; k += 4) {
        const Lanes any = any_byte_of_word<64>(grid, k) | any_byte_of_word<64>(grid, k + 1) |
                          any_byte_of_word<64>(grid, k + 2) | any_byte_of_word<64>(grid, k + 3);
        if (!none_set(any))
            return false;
    }
    return none_set(any_byte_of_word<TAIL_CELLS>(grid, FULL_WORDS));
}

// A lane with bit 7 of a byte set where the grid's byte is neither EMPTY,
// RED nor GREEN (bits past the tops: any): the byte's low seven bits plus
// 125 reach 128 from 3 on, without a carry into the next byte, and a byte
// of 128 or more has bit 7 already.
template <int CELLS>
LANE_CODE LANE_INLINE Lanes other_bytes_of_word(const std::uint8_t* grid, int k)
{
    const Lanes low_seven = every_byte(0x7F), from_three = every_byte(0x80 - 3);
    Lanes other = every_byte(0);
    for (int j = 0; j < LANES_IN_WORD<CELLS>; ++j) {
        const Lanes v = load_lane<CELLS>(grid + 64 * k, j);
        other |= ((v & low_seven) + from_three) | v;
    }
    return other;
}

LANE_CODE bool holds_only_cells_here(const std::uint8_t* grid)
{
    const Lanes tops = every_byte(0x80);
    for (int k = 0; k < FULL_WORDS; k += 4) {
        const Lanes other = other_bytes_of_word<64>(grid, k) | other_bytes_of_word<64>(grid, k + 1) |
                            other_bytes_of_word<64>(grid, k + 2) | other_bytes_of_word<64>(grid, k + 3);
        if (!none_set(other & tops))
            return false;
    }
    return none_set(other_bytes_of_word<TAIL_CELLS>(grid, FULL_WORDS) & tops);
}

// ---- Bits to bytes ----

// Which strings a rule gives, and whether it asks for the changed cells, as
// template arguments, as for the bits. Only where the changed cells are
// asked for are the grid's bytes compared; then only the lanes that change
// are written.
constexpr unsigned GIVE_A = 1, GIVE_B = 2, GIVE_KEEP = 4, ASK_CHANGED = 8;

template <int CELLS, unsigned GIVEN>
LANE_CODE LANE_INLINE std::uint64_t cell_bytes_of_word(const ByteRule& rule, Lanes value_a, Lanes value_b,
                                                       std::uint8_t* out, int k)
{
    const std::uint64_t a = GIVEN & GIVE_A ? rule.a[k] : 0, b = GIVEN & GIVE_B ? rule.b[k] : 0;
    const std::uint64_t keep = GIVEN & GIVE_KEEP ? rule.keep[k] : 0;
    std::uint64_t changed = 0;
    for (int j = 0; j < LANES_IN_WORD<CELLS>; ++j) {
        const int shift = j * LANE_BYTES;
        Lanes bytes = every_byte(0);
        if (GIVEN & GIVE_A)
            bytes |= bytes_where(a >> shift, value_a);
        if (GIVEN & GIVE_B)
            bytes |= bytes_where(b >> shift, value_b);
        if (GIVEN & GIVE_KEEP)
            bytes |= bytes_where(keep >> shift, load_lane<CELLS>(rule.kept + 64 * k, j));
        if (GIVEN & ASK_CHANGED)
            changed |= store_changes<CELLS>(out + 64 * k, j, bytes) << shift;
        else
            store_lane<CELLS>(out + 64 * k, j, bytes);
    }
    return changed;
}

template <unsigned GIVEN>
LANE_CODE void cell_bytes_given(const ByteRule& given, std::uint8_t* out)
{
    // The rule in a local: the stores into out cannot then be taken to change it.
    const ByteRule rule = given;
    const Lanes value_a = every_byte(rule.value_a), value_b = every_byte(rule.value_b);
    for (int k = 0; k < FULL_WORDS; ++k) {
        const std::uint64_t c = cell_bytes_of_word<64, GIVEN>(rule, value_a, value_b, out, k);
        if (GIVEN & ASK_CHANGED)
            rule.changed[k] = c;
    }
    const std::uint64_t c = cell_bytes_of_word<TAIL_CELLS, GIVEN>(rule, value_a, value_b, out, FULL_WORDS);
    if (GIVEN & ASK_CHANGED)
        rule.changed[FULL_WORDS] = c;
}

template <std::size_t... GIVEN>
LANE_CODE LANE_INLINE void cell_bytes_by(unsigned given, std::index_sequence<GIVEN...>, const ByteRule& rule,
                                         std::uint8_t* out)
{
    ((given == GIVEN ? cell_bytes_given<GIVEN>(rule, out) : void()), ...);
}

LANE_CODE void cell_bytes_here(const ByteRule& rule, std::uint8_t* out)
{
    const unsigned given = (rule.a != nullptr ? GIVE_A : 0) | (rule.b != nullptr ? GIVE_B : 0) |
                           (rule.keep != nullptr ? GIVE_KEEP : 0) | (rule.changed != nullptr ? ASK_CHANGED : 0);
    cell_bytes_by(given, std::make_index_sequence<16>(), rule, out);
}
