// The history of generations: a ring of bit-plane records behind the first
// generation, and a hash chain per bucket to find an equal earlier one.
//
// Recording costs little when the step says which cells changed: a field
// that did not change is recorded without its planes (it shares those of
// the generation before), and a field of RED cells alone stays one (no
// procedure makes GREEN cells or other bytes where there are none), so its
// red plane is the last one with the changed cells flipped.
#include "app/history.h"

#include <cstring>
#include <memory>
#include <new>

#include "life/bit_field.h"
#include "life/field.h"

namespace {
constexpr int WORDS = CELL_WORDS;  // one plane's words of cells
// Slot s holds a red and a green Plane, in two arrays, so that pack_planes
// writes them in place and a field of RED cells alone touches only the red
// one. The slot after the ring's holds the first generation's.
constexpr std::uint32_t FIRST_SLOT = HISTORY_GENERATIONS;
constexpr std::uint32_t BUCKETS = 16384;  // a power of two, about twice the ring
constexpr std::uint64_t NO_ID = ~std::uint64_t{0};

// One generation. Ids grow along the history: the ring's position p holds id
// base + p, so that a chain of ids can be followed back and ends where the
// ids have left the ring.
struct Record {
    std::uint64_t hash = 0;
    std::uint64_t previous_in_bucket = NO_ID;  // the next older id of the same bucket
    std::uint64_t planes_of = 0;  // the id whose slot holds its planes: its own, or, for a
                                  // field equal to the one before, that one's (below base:
                                  // position 0, which took them over)
    std::uint64_t serial = 0;     // never given to another record
    std::uint32_t step = 0;
    std::int32_t whole = -1;      // index of its whole copy among `wholes`, or -1
    bool red_only = false;        // no GREEN cell and no other byte: its green plane is
                                  // not written and counts as empty
    bool empty = false;
};

struct WholeField {
    Field cells;
};

struct History {
    bool exists = false;
    bool other_bytes = false;  // the first generation holds bytes other than the three
    // The first generation: whole, and its record.
    Field first;
    Record first_record;
    // The ring: slot (start + p) % HISTORY_GENERATIONS holds position p.
    std::unique_ptr<std::uint64_t[]> reds, greens;  // PLANE_WORDS per slot
    std::unique_ptr<Record[]> records;
    std::uint32_t start = 0, count = 0;
    std::uint64_t base = 0;      // the id of position 0
    std::int64_t cursor = -1;    // -1: the first; else a ring position
    std::uint64_t next_serial = 1;
    std::unique_ptr<std::uint64_t[]> bucket_head;  // latest id of each bucket
    // Whole copies of fields that hold other bytes than EMPTY, RED, GREEN.
    std::unique_ptr<std::unique_ptr<WholeField>[]> wholes;
    std::unique_ptr<std::int32_t[]> free_wholes;
    std::uint32_t wholes_free = 0, wholes_made = 0;
};
History h;

// A hash of the two planes' cells: each word's two 32-bit halves, offset by
// keys of their own, multiplied, and the products summed, then mixed. Equal
// fields give equal hashes; the rest is left to a compare.
std::uint32_t keys[4 * WORDS];
std::uint64_t empty_green_sum = 0;
bool keys_made = false;

void make_keys()
{
    std::uint64_t s = 0x9E3779B97F4A7C15u;
    for (std::uint32_t& k : keys) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        k = static_cast<std::uint32_t>(s >> 16);
    }
    keys_made = true;
    for (int w = 0; w < WORDS; ++w)
        empty_green_sum += std::uint64_t(keys[2 * WORDS + 2 * w]) * keys[2 * WORDS + 2 * w + 1];
}

std::uint64_t plane_sum(const std::uint64_t* cells, const std::uint32_t* key)
{
    std::uint64_t sum = 0;
    for (int w = 0; w < WORDS; ++w)
        sum += std::uint64_t(std::uint32_t(cells[w]) + key[2 * w]) *
               std::uint32_t(std::uint32_t(cells[w] >> 32) + key[2 * w + 1]);
    return sum;
}

std::uint64_t mixed(std::uint64_t sum, bool other)
{
    sum ^= other ? 0x5bd1e995u : 0;
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdu;
    return sum ^ (sum >> 33);
}

std::uint64_t* red_plane(std::uint32_t slot) { return &h.reds[std::size_t(slot) * PLANE_WORDS]; }
std::uint64_t* green_plane(std::uint32_t slot) { return &h.greens[std::size_t(slot) * PLANE_WORDS]; }
std::uint64_t* red_cells(std::uint32_t slot) { return red_plane(slot) + FIRST_WORD; }
std::uint64_t* green_cells(std::uint32_t slot) { return green_plane(slot) + FIRST_WORD; }

std::uint32_t slot_of(std::uint32_t position) { return (h.start + position) % HISTORY_GENERATIONS; }
std::uint64_t* head_of(std::uint64_t hash) { return &h.bucket_head[hash & (BUCKETS - 1)]; }

Record& record_at(std::int64_t position)
{
    return position < 0 ? h.first_record : h.records[slot_of(static_cast<std::uint32_t>(position))];
}

// The slot that holds the planes of the record at a position.
std::uint32_t planes_at(std::int64_t position)
{
    if (position < 0)
        return FIRST_SLOT;
    const Record& r = record_at(position);
    std::uint64_t id = r.planes_of >= h.base ? r.planes_of : h.base;
    return slot_of(static_cast<std::uint32_t>(id - h.base));
}

bool allocate()
{
    if (h.reds)
        return true;
    h.reds.reset(new (std::nothrow) std::uint64_t[std::size_t(HISTORY_GENERATIONS + 1) * PLANE_WORDS]);
    h.greens.reset(new (std::nothrow) std::uint64_t[std::size_t(HISTORY_GENERATIONS + 1) * PLANE_WORDS]);
    h.records.reset(new (std::nothrow) Record[HISTORY_GENERATIONS]);
    h.bucket_head.reset(new (std::nothrow) std::uint64_t[BUCKETS]);
    h.wholes.reset(new (std::nothrow) std::unique_ptr<WholeField>[HISTORY_WHOLE_FIELDS]);
    h.free_wholes.reset(new (std::nothrow) std::int32_t[HISTORY_WHOLE_FIELDS]);
    if (!h.reds || !h.greens || !h.records || !h.bucket_head || !h.wholes || !h.free_wholes) {
        h.reds.reset();  // no memory: no history, the program goes on without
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
    Record& oldest = h.records[h.start];
    const std::uint64_t oldest_id = h.base;
    const std::uint32_t oldest_slot = h.start;
    release_whole(oldest);
    h.start = (h.start + 1) % HISTORY_GENERATIONS;
    --h.count;
    ++h.base;
    --h.cursor;
    // A field equal to the one dropped takes its planes over.
    if (h.count > 0) {
        Record& next = h.records[h.start];
        if (next.planes_of <= oldest_id) {
            std::memcpy(red_plane(h.start), red_plane(oldest_slot), PLANE_WORDS * sizeof(std::uint64_t));
            if (!next.red_only)
                std::memcpy(green_plane(h.start), green_plane(oldest_slot), PLANE_WORDS * sizeof(std::uint64_t));
            next.planes_of = h.base;
        }
    }
}

// A whole copy's index for a new record, making one or freeing the oldest.
std::int32_t take_whole()
{
    if (h.wholes_free == 0 && h.wholes_made < HISTORY_WHOLE_FIELDS) {
        h.wholes[h.wholes_made].reset(new (std::nothrow) WholeField);
        if (h.wholes[h.wholes_made])
            h.free_wholes[h.wholes_free++] = static_cast<std::int32_t>(h.wholes_made++);
    }
    while (h.wholes_free == 0 && h.count > 1)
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
    const Record& r = record_at(position);
    step = r.step;
    if (position < 0) {
        std::memcpy(grid, h.first, FIELD_CELLS);
        return;
    }
    if (r.whole >= 0) {
        std::memcpy(grid, h.wholes[r.whole]->cells, FIELD_CELLS);
        return;
    }
    const std::uint32_t slot = planes_at(position);
    const std::uint64_t* red = red_cells(slot);
    const std::uint64_t* green = green_cells(slot);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        std::uint64_t bit = std::uint64_t{1} << (k % 64);
        grid[k] = (red[k / 64] & bit) ? RED : (!r.red_only && (green[k / 64] & bit)) ? GREEN : EMPTY;
    }
}

bool compact(std::int64_t position) { return position >= 0 ? record_at(position).whole < 0 : !h.other_bytes; }

// Whether the records at two positions (-1 the first) hold the same field.
bool same_field(std::int64_t a, std::int64_t b)
{
    const Record& ra = record_at(a);
    const Record& rb = record_at(b);
    if (ra.hash != rb.hash)
        return false;
    if (compact(a) && compact(b)) {
        // Of two fields without other bytes, one with GREEN cells is never
        // one without.
        if (ra.red_only != rb.red_only)
            return false;
        const std::uint32_t pa = planes_at(a);
        const std::uint32_t pb = planes_at(b);
        return pa == pb || (std::memcmp(red_cells(pa), red_cells(pb), WORDS * sizeof(std::uint64_t)) == 0 &&
                            (ra.red_only ||
                             std::memcmp(green_cells(pa), green_cells(pb), WORDS * sizeof(std::uint64_t)) == 0));
    }
    static Field fa, fb;
    std::uint32_t step;
    write_out(a, fa, step);
    write_out(b, fb, step);
    return std::memcmp(fa, fb, FIELD_CELLS) == 0;
}

bool all_zero(const std::uint64_t* cells)
{
    std::uint64_t any = 0;
    for (int w = 0; w < WORDS; ++w)
        any |= cells[w];
    return any == 0;
}

// The planes of grid into a slot, and what the record says of them.
void pack_into(const std::uint8_t* grid, std::uint32_t slot, Record& r, bool& other)
{
    static Plane live;
    pack_planes(grid, RED_PLANE | GREEN_PLANE | (h.other_bytes ? LIVE_PLANE : 0), h.other_bytes ? live : nullptr,
                red_plane(slot), green_plane(slot));
    const std::uint64_t* red = red_cells(slot);
    const std::uint64_t* green = green_cells(slot);
    std::uint64_t others = 0, greens = 0, reds = 0;
    for (int w = 0; w < WORDS; ++w) {
        if (h.other_bytes)
            others |= live[FIRST_WORD + w] & ~(red[w] | green[w]);
        greens |= green[w];
        reds |= red[w];
    }
    other = others != 0;
    r.red_only = greens == 0 && !other;
    r.empty = reds == 0 && greens == 0 && !other;
    r.hash = mixed(plane_sum(red, keys) + plane_sum(green, keys + 2 * WORDS), other);
}

std::uint64_t serial_at(std::int64_t position) { return record_at(position).serial; }
std::uint32_t step_at(std::int64_t position) { return record_at(position).step; }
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
    if (!keys_made)
        make_keys();
    h.exists = true;
    std::memcpy(h.first, grid, FIELD_CELLS);
    h.other_bytes = true;  // until the first is known to hold none
    Record& r = h.first_record;
    r = {};
    bool other = false;
    pack_into(grid, FIRST_SLOT, r, other);
    h.other_bytes = other;
    r.step = step;
    r.serial = h.next_serial++;
    h.start = 0;
    h.base = 0;
    rebuild_buckets();
}

namespace {
// Room for a record after the cursor: the generations ahead of it dropped
// (forward from a generation gone back to; their positions' ids go to the
// new ones), and the oldest when the ring is full.
void make_room()
{
    std::uint32_t keep = static_cast<std::uint32_t>(h.cursor + 1);  // positions before the new one
    if (keep < h.count) {
        for (std::uint32_t p = keep; p < h.count; ++p)
            release_whole(h.records[slot_of(p)]);
        h.count = keep;
        rebuild_buckets();
    }
    if (h.count == HISTORY_GENERATIONS)
        drop_oldest();
}

// A record of the field at the cursor once more: it shares its planes.
bool same_as_cursor(Record& r)
{
    if (h.cursor < 0 || !compact(h.cursor))
        return false;
    r = record_at(h.cursor);
    if (r.planes_of < h.base)
        r.planes_of = h.base;
    return true;
}

void finish_planes(Record& r, std::uint32_t slot)
{
    const std::uint64_t* red = red_cells(slot);
    std::uint64_t reds = 0;
    for (int w = 0; w < WORDS; ++w)
        reds |= red[w];
    r.red_only = true;
    r.empty = reds == 0;
    r.hash = mixed(plane_sum(red, keys) + empty_green_sum, false);
}

// Appends r, made in slot_of(h.count), as the record after the cursor.
void append(Record& r, std::uint32_t step, bool same)
{
    const std::uint64_t id = h.base + h.count;
    if (!same)
        r.planes_of = id;
    r.step = step;
    r.serial = h.next_serial++;
    std::uint64_t* head = head_of(r.hash);
    r.previous_in_bucket = *head;
    *head = id;
    h.records[slot_of(h.count)] = r;
    h.cursor = h.count;
    ++h.count;
    // A field that changes will most likely change again: the memory of the
    // next record's red plane is asked for now, while the next step runs.
    if (!same) {
        const char* next = reinterpret_cast<const char*>(red_cells(slot_of(h.count % HISTORY_GENERATIONS)));
        for (std::size_t b = 0; b < WORDS * sizeof(std::uint64_t); b += 64)
            __builtin_prefetch(next + b, 1, 3);
    }
}

bool green_columns_empty(const BitPlane& p)
{
    std::uint64_t any = 0;
    for (int k = 0; k < COLUMN_SLOTS; ++k)
        any |= p.low[k] | p.high[k];
    return any == 0;
}
}  // namespace

void history_record(const std::uint8_t* grid, std::uint32_t step, const std::uint64_t* changed)
{
    if (!h.exists)
        return;
    make_room();
    Record r;
    const std::uint32_t slot = slot_of(h.count);
    const bool from_planes = changed != nullptr && h.cursor >= 0 && compact(h.cursor);
    const bool same = from_planes && all_zero(changed + FIRST_WORD) && same_as_cursor(r);
    if (!same && from_planes && record_at(h.cursor).red_only) {
        const std::uint64_t* was = red_cells(planes_at(h.cursor));
        std::uint64_t* red = red_cells(slot);
        for (int w = 0; w < WORDS; ++w)
            red[w] = was[w] ^ changed[FIRST_WORD + w];
        finish_planes(r, slot);
    } else if (!same) {
        bool other = false;
        pack_into(grid, slot, r, other);
        if (other) {
            r.whole = take_whole();
            if (r.whole < 0)
                return;  // no memory for it: the history ends before it
            std::memcpy(h.wholes[r.whole]->cells, grid, FIELD_CELLS);
        }
    }
    append(r, step, same);
}

void history_record_bits(const BitField& cells, std::uint32_t step, bool unchanged)
{
    if (!h.exists)
        return;
    make_room();
    Record r;
    const std::uint32_t slot = slot_of(h.count);
    const bool same = unchanged && same_as_cursor(r);
    if (!same && green_columns_empty(cells.green)) {
        index_plane_of(cells.red, red_plane(slot));
        finish_planes(r, slot);
    } else if (!same) {
        index_planes_of(cells, red_plane(slot), green_plane(slot));
        const std::uint64_t* red = red_cells(slot);
        const std::uint64_t* green = green_cells(slot);
        std::uint64_t any = 0;
        for (int w = 0; w < WORDS; ++w)
            any |= red[w] | green[w];
        r.red_only = false;
        r.empty = any == 0;
        r.hash = mixed(plane_sum(red, keys) + plane_sum(green, keys + 2 * WORDS), false);
    }
    append(r, step, same);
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
    if (!h.exists || step_at(h.cursor) != step || !compact(h.cursor))
        return false;  // a field with other bytes is never one in bits
    static Plane red, green;
    index_planes_of(cells, red, green);
    const Record& r = record_at(h.cursor);
    const std::uint32_t slot = planes_at(h.cursor);
    return std::memcmp(red + FIRST_WORD, red_cells(slot), WORDS * sizeof(std::uint64_t)) == 0 &&
           (r.red_only ? all_zero(green + FIRST_WORD)
                       : std::memcmp(green + FIRST_WORD, green_cells(slot), WORDS * sizeof(std::uint64_t)) == 0);
}

bool history_cursor_empty() { return h.exists && record_at(h.cursor).empty; }

bool history_repeat(std::uint32_t& earlier_step)
{
    if (!h.exists || h.cursor < 0)
        return false;
    const std::uint64_t cursor_id = h.base + std::uint64_t(h.cursor);
    const std::uint64_t hash = record_at(h.cursor).hash;
    for (std::uint64_t id = *head_of(hash); id != NO_ID && id >= h.base;) {
        const Record& r = h.records[slot_of(static_cast<std::uint32_t>(id - h.base))];
        if (id < cursor_id && r.hash == hash && same_field(std::int64_t(id - h.base), h.cursor)) {
            earlier_step = r.step;
            return true;
        }
        id = r.previous_in_bucket;
    }
    if (same_field(-1, h.cursor)) {
        earlier_step = h.first_record.step;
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
    if (!h.reds)
        return 0;
    return std::size_t(HISTORY_GENERATIONS + 1) * 2 * sizeof(Plane) + std::size_t(HISTORY_GENERATIONS) * sizeof(Record) +
           BUCKETS * sizeof(std::uint64_t) + sizeof(History) + std::size_t(h.wholes_made) * sizeof(WholeField) +
           std::size_t(HISTORY_WHOLE_FIELDS) * (sizeof(std::unique_ptr<WholeField>) + sizeof(std::int32_t));
}
