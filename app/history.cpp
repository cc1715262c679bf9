// The history of generations: a ring of bit-plane records behind the first
// generation, and a hash chain per bucket to find an equal earlier one.
#include "app/history.h"

#include <cstring>
#include <memory>
#include <new>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/planes.h"

namespace {
constexpr int WORDS = CELL_WORDS;  // one plane's words of cells
constexpr std::uint32_t BUCKETS = 16384;  // a power of two, about twice the ring
constexpr std::uint64_t NO_ID = ~std::uint64_t{0};

// One generation. Ids grow along the history: the ring's position p holds id
// base + p, so that a chain of ids can be followed back and ends where the
// ids have left the ring.
struct Record {
    std::uint64_t hash = 0;
    std::uint64_t previous_in_bucket = NO_ID;  // the next older id of the same bucket
    std::uint64_t serial = 0;  // never given to another record
    std::uint32_t step = 0;
    std::int32_t whole = -1;  // index of its whole copy among `wholes`, or -1
};

struct WholeField {
    Field cells;
};

struct History {
    bool exists = false;
    // The first generation, always whole.
    Field first;
    std::uint32_t first_step = 0;
    std::uint64_t first_hash = 0;
    std::uint64_t first_serial = 0;
    // The ring: slot (start + p) % HISTORY_GENERATIONS holds position p.
    std::unique_ptr<std::uint64_t[]> planes;  // 2 * WORDS per slot: red, then green
    std::unique_ptr<Record[]> records;
    std::uint32_t start = 0, count = 0;
    std::uint64_t base = 1;      // the id of position 0
    std::int64_t cursor = -1;    // -1: the first; else a ring position
    std::uint64_t next_serial = 1;
    std::unique_ptr<std::uint64_t[]> bucket_head;  // latest id of each bucket
    // Whole copies of fields that hold other bytes than EMPTY, RED, GREEN.
    std::unique_ptr<std::unique_ptr<WholeField>[]> wholes;
    std::unique_ptr<std::int32_t[]> free_wholes;
    std::uint32_t wholes_free = 0, wholes_made = 0;
};
History h;

// A field's planes and whether it holds other bytes.
struct Packed {
    Plane live, red, green;
    bool other = false;
};
Packed packed;  // scratch, too large for the stack of the page

void pack(const std::uint8_t* grid, Packed& p)
{
    pack_planes(grid, LIVE_PLANE | RED_PLANE | GREEN_PLANE, p.live, p.red, p.green);
    std::uint64_t other = 0;
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        other |= p.live[w] & ~(p.red[w] | p.green[w]);
    p.other = other != 0;
}

// A hash of the two planes' cells: each pair of 32-bit halves, offset by its
// own key, multiplied and summed (which the compiler turns into vector code),
// then mixed. Equal fields give equal hashes; the rest is left to a compare.
std::uint32_t keys[4 * WORDS];
bool keys_made = false;

void make_keys()
{
    std::uint64_t s = 0x9E3779B97F4A7C15u;
    for (std::uint32_t& k : keys) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        k = static_cast<std::uint32_t>(s >> 16);
    }
    keys_made = true;
}

std::uint64_t hash_of(const std::uint64_t* red, const std::uint64_t* green, bool other)
{
    if (!keys_made)
        make_keys();
    std::uint64_t sum = other ? 0x5bd1e995u : 0;
    for (int w = 0; w < WORDS; ++w) {
        sum += std::uint64_t(std::uint32_t(red[w]) + keys[4 * w]) *
               std::uint32_t((red[w] >> 32) + keys[4 * w + 1]);
        sum += std::uint64_t(std::uint32_t(green[w]) + keys[4 * w + 2]) *
               std::uint32_t((green[w] >> 32) + keys[4 * w + 3]);
    }
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdu;
    return sum ^ (sum >> 33);
}

std::uint32_t slot_of(std::uint32_t position) { return (h.start + position) % HISTORY_GENERATIONS; }
std::uint64_t* red_of(std::uint32_t slot) { return &h.planes[std::size_t(slot) * 2 * WORDS]; }
std::uint64_t* green_of(std::uint32_t slot) { return red_of(slot) + WORDS; }
std::uint64_t* head_of(std::uint64_t hash) { return &h.bucket_head[hash & (BUCKETS - 1)]; }

bool allocate()
{
    if (h.planes)
        return true;
    h.planes.reset(new (std::nothrow) std::uint64_t[std::size_t(HISTORY_GENERATIONS) * 2 * WORDS]);
    h.records.reset(new (std::nothrow) Record[HISTORY_GENERATIONS]);
    h.bucket_head.reset(new (std::nothrow) std::uint64_t[BUCKETS]);
    h.wholes.reset(new (std::nothrow) std::unique_ptr<WholeField>[HISTORY_WHOLE_FIELDS]);
    h.free_wholes.reset(new (std::nothrow) std::int32_t[HISTORY_WHOLE_FIELDS]);
    if (!h.planes || !h.records || !h.bucket_head || !h.wholes || !h.free_wholes) {
        h.planes.reset();  // no memory: no history, the program goes on without
        return false;
    }
    return true;
}

void release_whole(Record& r)
{
    if (r.whole >= 0)
        h.free_wholes[h.wholes_free++] = r.whole;
    r.whole = -1;
}

void drop_oldest()
{
    release_whole(h.records[h.start]);
    h.start = (h.start + 1) % HISTORY_GENERATIONS;
    --h.count;
    ++h.base;
    --h.cursor;
}

// A whole copy's index for a new record, making one or freeing the oldest.
std::int32_t take_whole()
{
    if (h.wholes_free == 0 && h.wholes_made < HISTORY_WHOLE_FIELDS) {
        h.wholes[h.wholes_made].reset(new (std::nothrow) WholeField);
        if (h.wholes[h.wholes_made])
            h.free_wholes[h.wholes_free++] = static_cast<std::int32_t>(h.wholes_made++);
    }
    while (h.wholes_free == 0 && h.count > 0)
        drop_oldest();
    return h.wholes_free > 0 ? h.free_wholes[--h.wholes_free] : -1;
}

void rebuild_buckets()
{
    for (std::uint32_t b = 0; b < BUCKETS; ++b)
        h.bucket_head[b] = NO_ID;
    for (std::uint32_t p = 0; p < h.count; ++p) {
        Record& r = h.records[slot_of(p)];
        std::uint64_t* head = head_of(r.hash);
        r.previous_in_bucket = *head;
        *head = h.base + p;
    }
}

void write_out(std::int64_t position, std::uint8_t* grid, std::uint32_t& step)
{
    if (position < 0) {
        std::memcpy(grid, h.first, FIELD_CELLS);
        step = h.first_step;
        return;
    }
    std::uint32_t slot = slot_of(static_cast<std::uint32_t>(position));
    const Record& r = h.records[slot];
    step = r.step;
    if (r.whole >= 0) {
        std::memcpy(grid, h.wholes[r.whole]->cells, FIELD_CELLS);
        return;
    }
    const std::uint64_t* red = red_of(slot);
    const std::uint64_t* green = green_of(slot);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        std::uint64_t bit = std::uint64_t{1} << (k % 64);
        grid[k] = (red[k / 64] & bit) ? RED : (green[k / 64] & bit) ? GREEN : EMPTY;
    }
}

// Whether the records at two positions (-1 the first) hold the same field.
bool same_field(std::int64_t a, std::int64_t b)
{
    static Field fa, fb;
    std::uint32_t step;
    auto hash = [](std::int64_t p) {
        return p < 0 ? h.first_hash : h.records[slot_of(static_cast<std::uint32_t>(p))].hash;
    };
    if (hash(a) != hash(b))
        return false;
    if (a >= 0 && b >= 0) {
        const Record& ra = h.records[slot_of(static_cast<std::uint32_t>(a))];
        const Record& rb = h.records[slot_of(static_cast<std::uint32_t>(b))];
        if (ra.whole < 0 && rb.whole < 0)
            return std::memcmp(red_of(slot_of(static_cast<std::uint32_t>(a))),
                               red_of(slot_of(static_cast<std::uint32_t>(b))),
                               2 * WORDS * sizeof(std::uint64_t)) == 0;
    }
    write_out(a, fa, step);
    write_out(b, fb, step);
    return std::memcmp(fa, fb, FIELD_CELLS) == 0;
}

std::uint64_t serial_at(std::int64_t position)
{
    return position < 0 ? h.first_serial : h.records[slot_of(static_cast<std::uint32_t>(position))].serial;
}

std::uint32_t step_at(std::int64_t position)
{
    return position < 0 ? h.first_step : h.records[slot_of(static_cast<std::uint32_t>(position))].step;
}
}  // namespace

void history_clear()
{
    h.exists = false;
    h.count = 0;
    h.cursor = -1;
    if (h.wholes) {
        h.wholes_free = 0;
        for (std::uint32_t i = 0; i < h.wholes_made; ++i)
            h.free_wholes[h.wholes_free++] = static_cast<std::int32_t>(i);
    }
}

void history_start(const std::uint8_t* grid, std::uint32_t step)
{
    history_clear();
    if (!allocate())
        return;
    h.exists = true;
    std::memcpy(h.first, grid, FIELD_CELLS);
    h.first_step = step;
    pack(grid, packed);
    h.first_hash = hash_of(packed.red + FIRST_WORD, packed.green + FIRST_WORD, packed.other);
    h.first_serial = h.next_serial++;
    h.start = 0;
    h.base = 0;
    rebuild_buckets();
}

namespace {
// Records packed (from grid, when it holds other bytes) after the cursor.
void record_packed(const std::uint8_t* grid, std::uint32_t step)
{
    if (!h.exists)
        return;
    std::uint32_t keep = static_cast<std::uint32_t>(h.cursor + 1);  // positions before the new one
    if (keep < h.count) {
        // Forward from a generation gone back to: the ones ahead are dropped,
        // and their positions' ids given to the new ones.
        for (std::uint32_t p = keep; p < h.count; ++p)
            release_whole(h.records[slot_of(p)]);
        h.count = keep;
        rebuild_buckets();
    }
    std::int32_t whole = -1;
    if (packed.other) {
        whole = take_whole();
        if (whole < 0)
            return;  // no memory for it: the history ends before it
    }
    if (h.count == HISTORY_GENERATIONS)
        drop_oldest();
    std::uint32_t slot = slot_of(h.count);
    Record& r = h.records[slot];
    std::memcpy(red_of(slot), packed.red + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    std::memcpy(green_of(slot), packed.green + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    r.hash = hash_of(red_of(slot), green_of(slot), packed.other);
    r.step = step;
    r.serial = h.next_serial++;
    r.whole = whole;
    if (whole >= 0)
        std::memcpy(h.wholes[whole]->cells, grid, FIELD_CELLS);
    std::uint64_t* head = head_of(r.hash);
    r.previous_in_bucket = *head;
    *head = h.base + h.count;
    h.cursor = h.count;
    ++h.count;
}

// The column planes as the records keep them (cells in index order).
void pack_bits(const BitField& cells)
{
    index_planes_of(cells, packed.red, packed.green);
    packed.other = false;
}
}  // namespace

void history_record(const std::uint8_t* grid, std::uint32_t step)
{
    if (!h.exists)
        return;
    pack(grid, packed);
    record_packed(grid, step);
}

void history_record_bits(const BitField& cells, std::uint32_t step)
{
    if (!h.exists)
        return;
    pack_bits(cells);
    record_packed(nullptr, step);
}

bool history_exists() { return h.exists; }

bool history_back(std::uint8_t* grid, std::uint32_t& step)
{
    if (!h.exists || h.cursor < 0)
        return false;
    --h.cursor;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_go_first(std::uint8_t* grid, std::uint32_t& step)
{
    if (!h.exists)
        return false;
    h.cursor = -1;
    write_out(h.cursor, grid, step);
    return true;
}

HistoryPlace history_place()
{
    if (!h.exists)
        return {};
    return {h.cursor, serial_at(h.cursor)};
}

bool history_return(const HistoryPlace& place, std::uint8_t* grid, std::uint32_t& step)
{
    if (!h.exists || place.position < -1 || place.position >= std::int64_t(h.count))
        return false;
    if (serial_at(place.position) != place.serial)
        return false;
    h.cursor = place.position;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_at_cursor(const std::uint8_t* grid, std::uint32_t step)
{
    if (!h.exists || step_at(h.cursor) != step)
        return false;
    static Field at;
    std::uint32_t s;
    write_out(h.cursor, at, s);
    return std::memcmp(at, grid, FIELD_CELLS) == 0;
}

bool history_at_cursor_bits(const BitField& cells, std::uint32_t step)
{
    if (!h.exists || step_at(h.cursor) != step)
        return false;
    if (h.cursor < 0) {
        static Field at;
        field_of_bits(cells, at);
        return std::memcmp(at, h.first, FIELD_CELLS) == 0;
    }
    const std::uint32_t slot = slot_of(static_cast<std::uint32_t>(h.cursor));
    if (h.records[slot].whole >= 0)
        return false;  // bytes of no colour, which planes do not hold
    pack_bits(cells);
    return std::memcmp(red_of(slot), packed.red + FIRST_WORD, WORDS * sizeof(std::uint64_t)) == 0 &&
           std::memcmp(green_of(slot), packed.green + FIRST_WORD, WORDS * sizeof(std::uint64_t)) == 0;
}

bool history_repeat(std::uint32_t& earlier_step)
{
    if (!h.exists || h.cursor < 0)
        return false;
    const std::uint64_t cursor_id = h.base + std::uint64_t(h.cursor);
    const std::uint64_t hash = h.records[slot_of(static_cast<std::uint32_t>(h.cursor))].hash;
    for (std::uint64_t id = *head_of(hash); id != NO_ID && id >= h.base;) {
        const Record& r = h.records[slot_of(static_cast<std::uint32_t>(id - h.base))];
        if (id < cursor_id && r.hash == hash && same_field(std::int64_t(id - h.base), h.cursor)) {
            earlier_step = r.step;
            return true;
        }
        id = r.previous_in_bucket;
    }
    if (h.first_hash == hash && same_field(-1, h.cursor)) {
        earlier_step = h.first_step;
        return true;
    }
    return false;
}

std::uint32_t history_cycle_start(std::uint32_t earlier_step)
{
    std::uint32_t period = step_at(h.cursor) - earlier_step;
    std::int64_t later = h.cursor, earlier = -2;
    for (std::int64_t p = h.cursor - 1; p >= -1 && earlier == -2; --p)
        if (step_at(p) == earlier_step)
            earlier = p;
    if (earlier == -2)
        return earlier_step;
    // Back one generation at a time while both ends stay one step apart from
    // the ones after them and still hold equal fields.
    while (earlier > -1 && step_at(earlier - 1) + 1 == step_at(earlier) &&
           step_at(later - 1) + 1 == step_at(later) && step_at(later - 1) - step_at(earlier - 1) == period &&
           same_field(earlier - 1, later - 1)) {
        --earlier;
        --later;
    }
    return step_at(earlier);
}

std::uint32_t history_length() { return h.exists ? h.count : 0; }

std::size_t history_bytes()
{
    if (!h.planes)
        return 0;
    return std::size_t(HISTORY_GENERATIONS) * (2 * WORDS * sizeof(std::uint64_t) + sizeof(Record)) +
           BUCKETS * sizeof(std::uint64_t) + sizeof(Field) + std::size_t(h.wholes_made) * sizeof(Field) +
           std::size_t(HISTORY_WHOLE_FIELDS) * (sizeof(std::unique_ptr<WholeField>) + sizeof(std::int32_t));
}
