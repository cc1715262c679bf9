// The history of generations: a ring of records behind the first
// generation, and a hash chain per bucket to find an equal earlier one.
//
// A run records each generation almost for free. Its record holds the rules
// of the step that made it; only every HISTORY_KEPT_EVERY-th keeps its
// planes, and a generation between is written out by stepping again from the
// one kept before it. Its hash is worked out from the run's planes; and once
// a generation is known to repeat the one d before it, the next one a step
// under the same rules repeats the one d before it too (a step gives equal
// fields equal successors), so a field going round a cycle is recorded with
// neither a hash nor a compare. Generations recorded from bytes keep their
// planes (or, with other bytes, the whole field).
//
// Kept planes are in index order (life/planes.h); every compare and every
// hash is of column planes (life/bit_field.h).
#include "time/history.h"

#include <cstring>
#include <memory>
#include <new>

#include "life/bit_field.h"
#include "life/field.h"
#include "life/field_hash.h"

namespace {
constexpr int WORDS = CELL_WORDS;  // the words of one kept plane
// The ring holds, before the oldest generation of the history, those that
// generations in it are stepped from (fewer than HISTORY_KEPT_EVERY), and as
// many again before they are let go of together.
constexpr std::uint32_t STORED = HISTORY_GENERATIONS + 2 * HISTORY_KEPT_EVERY;
constexpr std::uint32_t FIRST_SLOT = STORED;  // the first generation's planes
constexpr std::uint32_t BUCKETS = 16384;      // a power of two, about twice the ring
constexpr std::uint64_t NO_ID = ~std::uint64_t{0};
constexpr std::uint64_t OTHER_BYTES_HASH = 0x5bd1e9955bd1e995u;

// What a record knows of the latest earlier generation equal to it.
constexpr std::uint32_t REPEAT_UNKNOWN = 0;  // not looked for yet
constexpr std::uint32_t REPEAT_NONE = 0xFFFFFFFFu;
constexpr std::uint32_t REPEAT_FIRST = 0xFFFFFFFEu;  // the first generation
// any other value: that many records before it

// One generation. Ids grow along the ring: stored record s (0 the front of
// the ring) has id front_id + s, so that a chain of ids can be followed back
// and ends where the ids have left the history.
struct Record {
    std::uint64_t hash = 0;
    std::uint64_t previous_in_bucket = NO_ID;  // the next older id of the same bucket
    std::uint64_t serial = 0;                  // never given to another record
    std::uint64_t same_rules_since = 0;  // every record after this id up to this one is the
                                         // step under `rules` of the record before it
    std::uint32_t step = 0;
    std::uint32_t repeat = REPEAT_UNKNOWN;
    std::int32_t whole = -1;       // index of its whole copy among `wholes`, or -1
    std::uint16_t since_kept = 0;  // 0: its planes are kept; n: the step of the record
                                   // before it, n steps from one whose planes are
    // Once found, the step from which on the field has repeated every
    // cycle_period steps up to this one (0: not found yet); the records after
    // it round the same cycle carry it on, also when it has left the history.
    std::uint32_t cycle_start = 0, cycle_period = 0;
    StepRules rules;               // of the step that made it (with since_kept or stepped)
    bool stepped = false;          // it is the step under rules of the record before it
    bool red_only = false;         // no GREEN cell and no other byte: its green plane is
                                   // not kept and counts as empty
    bool empty = false;
};

struct WholeField {
    Field cells;
};

// What a record of a cycle says of its field, besides its planes.
struct Phase {
    std::uint64_t hash = 0;
    bool red_only = false, empty = false;
};

// A run going round a cycle of `period` generations: its generations after
// the ring's last record are counted here, and written as records only when
// the history is asked more than a run asks of it (going back, a place, the
// start of a cycle, a record of another kind). Generation k since the
// round's records were last written holds the field of
// phases[(first_phase + k) % period]: the period records up to the last
// one before the round began. The column planes of those that keep theirs
// are copied aside as they come (round_planes, as many as the history can
// need), so that writing the records later needs no field. A round writes its records at the latest after MAX_ROUND
// generations; until then a generation costs it a count and a few compares.
constexpr std::uint32_t MAX_ROUND = std::uint32_t{1} << 30;
constexpr std::uint32_t ROUND_PLANES = HISTORY_GENERATIONS / HISTORY_KEPT_EVERY + 3;
struct Round {
    bool open = false;
    std::uint32_t period = 0;
    std::uint32_t made = 0;               // generations since the records were last written
    std::uint32_t first_phase = 0;        // the phase of the first of them
    std::uint32_t phase = 0;              // of the next one: (first_phase + made) % period
    std::uint32_t next_step = 0;          // the step count of the next one
    std::uint16_t first_since_kept = 0;   // since_kept of the ring's last record
    std::uint16_t since_kept = 0;         // of the last one
    std::uint32_t kept = 0;               // of them keeping their planes: round_planes[kept % ROUND_PLANES] next
    std::uint64_t same_rules_since = 0;   // as the ring's last record says
    StepRules rules;
};

struct History {
    bool exists = false;
    bool other_bytes = false;  // the first generation holds bytes other than the three
    // The first generation: whole, and its record.
    Field first;
    Record first_record;
    bool first_joined = false;  // the ring's front record is the step of the first
    // The ring: stored record s in slot (start + s) % STORED; the history's
    // generations are its last `count`, the ones before them `hidden`.
    std::unique_ptr<std::uint64_t[]> reds, greens;  // WORDS per slot
    std::unique_ptr<Record[]> records;
    std::uint32_t start = 0, stored = 0, count = 0;
    std::uint64_t front_id = 0;  // the id of stored record 0
    std::int64_t cursor = -1;    // -1: the first; else a position of the history
    std::uint64_t next_serial = 1;
    std::unique_ptr<std::uint64_t[]> bucket_head;  // latest id of each bucket
    // The records from this id on are not yet in their buckets' chains: a
    // run going round a cycle knows what each of its records repeats, and
    // only a later search needs them (NO_ID: every record is linked).
    std::uint64_t unlinked_from = NO_ID;
    // Whole copies of fields that hold other bytes than EMPTY, RED, GREEN.
    std::unique_ptr<std::unique_ptr<WholeField>[]> wholes;
    std::unique_ptr<std::int32_t[]> free_wholes;
    std::uint32_t wholes_free = 0, wholes_made = 0;
    Round round;
    std::unique_ptr<Phase[]> phases;  // HISTORY_GENERATIONS
    std::unique_ptr<BitField[]> round_planes;  // ROUND_PLANES
};
History h;
}  // namespace

HistoryRoundGate history_round_gate;

namespace {

// The generations the gate counted, counted into the round; the gate shut
// until open_gate.
void take_gate()
{
    HistoryRoundGate& g = history_round_gate;
    g.left = 0;
    const std::uint32_t n = g.counted;
    if (n == 0)
        return;
    g.counted = 0;
    Round& o = h.round;
    o.made += n;
    o.next_step += n;
    o.since_kept = static_cast<std::uint16_t>(o.since_kept + n);  // the gate stops short of a keeping one
    o.phase = static_cast<std::uint32_t>((std::uint64_t{o.phase} + n) % o.period);
}

// The gate open while the round goes on from the cursor, the ring's last
// record: up to the next generation that keeps its planes, and no further
// than MAX_ROUND.
void open_gate()
{
    HistoryRoundGate& g = history_round_gate;
    const Round& o = h.round;
    g.left = 0;
    if (!h.exists || !o.open || h.cursor + 1 != std::int64_t(h.count))
        return;
    const std::uint32_t to_keeping = HISTORY_KEPT_EVERY - 1u - o.since_kept;
    const std::uint32_t to_max = MAX_ROUND - o.made;
    g.left = to_keeping < to_max ? to_keeping : to_max;
    g.next_step = o.next_step;
    g.rules = o.rules;
    g.still = o.period == 1;
}

// Taken at the start of every call into the history, let go at its end.
struct Gate {
    Gate() { take_gate(); }
    ~Gate() { open_gate(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
};

std::uint32_t hidden() { return h.stored - h.count; }
// (No division: a generation asks for several of them.)
std::uint32_t slot_of_stored(std::uint32_t s)
{
    const std::uint32_t slot = h.start + s;
    return slot < STORED ? slot : slot - STORED;
}
std::uint64_t* red_kept(std::uint32_t slot) { return &h.reds[std::size_t(slot) * WORDS]; }
std::uint64_t* green_kept(std::uint32_t slot) { return &h.greens[std::size_t(slot) * WORDS]; }
std::uint64_t* head_of(std::uint64_t hash) { return &h.bucket_head[hash & (BUCKETS - 1)]; }

// Positions of the history (-1 the first, 0 … count - 1) and stored records.
std::uint32_t stored_of(std::int64_t position) { return hidden() + static_cast<std::uint32_t>(position); }
Record& stored_record(std::uint32_t s) { return h.records[slot_of_stored(s)]; }
Record& record_at(std::int64_t position)
{
    return position < 0 ? h.first_record : stored_record(stored_of(position));
}
std::uint64_t id_of(std::int64_t position) { return h.front_id + stored_of(position); }
std::uint32_t step_at(std::int64_t position) { return record_at(position).step; }

bool compact(const Record& r, bool is_first) { return is_first ? !h.other_bytes : r.whole < 0; }
bool compact_at(std::int64_t position) { return compact(record_at(position), position < 0); }

bool allocate()
{
    if (h.reds)
        return true;
    h.reds.reset(new (std::nothrow) std::uint64_t[std::size_t(STORED + 1) * WORDS]);
    h.greens.reset(new (std::nothrow) std::uint64_t[std::size_t(STORED + 1) * WORDS]);
    h.records.reset(new (std::nothrow) Record[STORED]);
    h.bucket_head.reset(new (std::nothrow) std::uint64_t[BUCKETS]);
    h.wholes.reset(new (std::nothrow) std::unique_ptr<WholeField>[HISTORY_WHOLE_FIELDS]);
    h.free_wholes.reset(new (std::nothrow) std::int32_t[HISTORY_WHOLE_FIELDS]);
    h.phases.reset(new (std::nothrow) Phase[HISTORY_GENERATIONS]);
    h.round_planes.reset(new (std::nothrow) BitField[ROUND_PLANES]());  // the slots round the columns 0
    if (!h.reds || !h.greens || !h.records || !h.bucket_head || !h.wholes || !h.free_wholes || !h.phases ||
        !h.round_planes) {
        h.reds.reset();  // no memory: no history, the program goes on without
        return false;
    }
    for (std::uint32_t b = 0; b < BUCKETS; ++b)
        h.bucket_head[b] = NO_ID;
    return true;
}

void release_whole(Record& r)
{
    if (r.whole >= 0)
        h.free_wholes[h.wholes_free++] = r.whole;
    r.whole = -1;
}

// Lets go of the stored records before the one the history's oldest
// generation is stepped from (the later ones are stepped from it or from
// later ones).
void free_front()
{
    if (hidden() < HISTORY_KEPT_EVERY)
        return;  // (not at every generation: the oldest record is far from the cache)
    while (h.count > 0 && hidden() > stored_record(hidden()).since_kept) {
        release_whole(stored_record(0));
        h.start = slot_of_stored(1);
        ++h.front_id;
        --h.stored;
        h.first_joined = false;
    }
}

// The oldest generation of the history leaves it (its record stays while a
// later one is stepped from it).
void drop_oldest()
{
    if (h.wholes_free < h.wholes_made)  // a whole copy is in use
        release_whole(stored_record(hidden()));
    --h.count;
    --h.cursor;
    free_front();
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
    h.unlinked_from = NO_ID;
    for (std::uint32_t b = 0; b < BUCKETS; ++b)
        h.bucket_head[b] = NO_ID;
    for (std::uint32_t p = 0; p < h.count; ++p) {
        Record& r = record_at(p);
        std::uint64_t* head = head_of(r.hash);
        r.previous_in_bucket = *head;
        *head = id_of(p);
    }
}

// The kept planes of a compact record (the slot's, or the first's) as a grid.
void grid_of_kept(std::uint32_t slot, bool red_only, std::uint8_t* grid)
{
    const std::uint64_t* red = red_kept(slot);
    const std::uint64_t* green = green_kept(slot);
    for (int k = 0; k < FIELD_CELLS; ++k) {
        std::uint64_t bit = std::uint64_t{1} << (k % 64);
        grid[k] = (red[k / 64] & bit) ? RED : (!red_only && (green[k / 64] & bit)) ? GREEN : EMPTY;
    }
}

// A kept plane (cells in index order: column x is bits 100 x … 100 x + 99)
// as columns.
void columns_of_kept(const std::uint64_t* kept, BitPlane& out)
{
    std::memset(&out, 0, sizeof out);
    auto bits_from = [kept](int bit) {
        const std::uint64_t low = kept[bit / 64] >> (bit % 64);
        return bit % 64 == 0 ? low : low | kept[bit / 64 + 1] << (64 - bit % 64);
    };
    for (int x = 0; x < FIELD_SIDE; ++x) {
        out.low[FIRST_COLUMN_SLOT + x] = bits_from(FIELD_SIDE * x);
        out.high[FIRST_COLUMN_SLOT + x] = bits_from(FIELD_SIDE * x + 64) & HIGH_ROWS_MASK;
    }
}

// The column planes of the compact record at a position: its kept planes, or
// those it is stepped from, stepped again.
void planes_at(std::int64_t position, BitField& out)
{
    static BitField other;
    const Record& r = record_at(position);
    // Stored index of the record whose planes are kept; -1: the first.
    const std::int64_t at = position < 0 ? -1 : std::int64_t(stored_of(position));
    const std::int64_t base = at - r.since_kept;
    const Record& kept = base < 0 ? h.first_record : stored_record(static_cast<std::uint32_t>(base));
    const std::uint32_t slot = base < 0 ? FIRST_SLOT : slot_of_stored(static_cast<std::uint32_t>(base));
    columns_of_kept(red_kept(slot), out.red);
    if (kept.red_only)
        std::memset(&out.green, 0, sizeof out.green);
    else
        columns_of_kept(green_kept(slot), out.green);
    for (std::int64_t s = base + 1; s <= at; ++s) {
        step_bits(stored_record(static_cast<std::uint32_t>(s)).rules, out, other, nullptr);
        std::memcpy(&out, &other, sizeof out);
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
    if (r.since_kept == 0) {
        grid_of_kept(slot_of_stored(stored_of(position)), r.red_only, grid);
        return;
    }
    static BitField planes;
    planes_at(position, planes);
    field_of_bits(planes, grid);
}

bool same_planes(const BitField& a, const BitField& b, bool red_only)
{
    return std::memcmp(&a.red, &b.red, sizeof a.red) == 0 &&
           (red_only || std::memcmp(&a.green, &b.green, sizeof a.green) == 0);
}

// Whether the records at two positions (-1 the first) hold the same field.
bool same_field(std::int64_t a, std::int64_t b)
{
    const Record& ra = record_at(a);
    const Record& rb = record_at(b);
    if (ra.hash != rb.hash)
        return false;
    if (a == b)
        return true;
    if (compact_at(a) && compact_at(b)) {
        // Of two fields without other bytes, one with GREEN cells is never
        // one without.
        if (ra.red_only != rb.red_only)
            return false;
        static BitField pa, pb;
        planes_at(a, pa);
        planes_at(b, pb);
        return same_planes(pa, pb, ra.red_only);
    }
    static Field fa, fb;
    std::uint32_t step;
    write_out(a, fa, step);
    write_out(b, fb, step);
    return std::memcmp(fa, fb, FIELD_CELLS) == 0;
}

// Whether the record at position b is known to equal the one at a, from
// what was found when b was recorded.
bool known_equal(std::int64_t a, std::int64_t b)
{
    const std::uint32_t d = record_at(b).repeat;
    return (d == REPEAT_FIRST && a == -1) ||
           (d != REPEAT_UNKNOWN && d != REPEAT_NONE && d != REPEAT_FIRST && b - a == std::int64_t(d));
}

// Whether the generation at a position equals the cursor's, whose planes
// are cells when they are at hand (else null).
bool equal_to_cursor(std::int64_t position, const BitField* cells)
{
    if (cells == nullptr)
        return same_field(position, h.cursor);
    const Record& r = record_at(position);
    const Record& at = record_at(h.cursor);
    if (r.hash != at.hash || !compact_at(position) || r.red_only != at.red_only)
        return false;
    static BitField planes;
    planes_at(position, planes);
    return same_planes(planes, *cells, at.red_only);
}

// What the cursor's record is to say of the latest earlier generation equal
// to it: looked for by its hash through the history and compared, or, when
// the one found before has left the history since, only the first (older
// than all) is left to look at.
std::uint32_t find_repeat(const BitField* cells)
{
    const Record& cursor = record_at(h.cursor);
    if (cursor.repeat == REPEAT_UNKNOWN) {
        const std::uint64_t cursor_id = id_of(h.cursor);
        const std::uint64_t oldest_id = id_of(0);
        // The older records of its bucket, from the cursor's own link on.
        for (std::uint64_t id = cursor.previous_in_bucket; id != NO_ID && id >= oldest_id;) {
            const std::int64_t position = std::int64_t(id - oldest_id);
            const Record& r = record_at(position);
            if (id < cursor_id && r.hash == cursor.hash && equal_to_cursor(position, cells))
                return static_cast<std::uint32_t>(cursor_id - id);
            id = r.previous_in_bucket;
        }
    }
    return equal_to_cursor(-1, cells) ? REPEAT_FIRST : REPEAT_NONE;
}

bool all_zero(const std::uint64_t* cells)
{
    std::uint64_t any = 0;
    for (int w = 0; w < WORDS; ++w)
        any |= cells[w];
    return any == 0;
}

// The planes of grid kept in a slot, and what the record says of them.
void pack_into(const std::uint8_t* grid, std::uint32_t slot, Record& r, bool& other)
{
    static Plane live, red, green;
    pack_planes(grid, RED_PLANE | GREEN_PLANE | LIVE_PLANE, live, red, green);
    std::uint64_t others = 0;
    for (int w = FIRST_WORD; w < END_WORD; ++w)
        others |= live[w] & ~(red[w] | green[w]);
    std::memcpy(red_kept(slot), red + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    std::memcpy(green_kept(slot), green + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    other = others != 0;
    r.red_only = all_zero(green + FIRST_WORD) && !other;
    // The hash of the planes, as a run gives it: the cells in columns.
    static Field cells_only;
    static BitField planes;
    if (other) {
        for (int k = 0; k < FIELD_CELLS; ++k)
            cells_only[k] = grid[k] == RED || grid[k] == GREEN ? grid[k] : EMPTY;
    }
    bits_of_field(other ? cells_only : grid, planes);
    const FieldHash f = field_hash(planes, r.red_only);
    r.hash = other ? f.hash ^ OTHER_BYTES_HASH : f.hash;
    r.empty = f.empty && !other;
}
}  // namespace

void history_clear()
{
    const Gate gate;
    h.exists = false;
    // Ids are never given twice (but to records made anew after the ones
    // ahead of the cursor went, and the buckets are made anew then): a
    // bucket's ids from an earlier history are below every id of this one.
    h.front_id += h.stored;
    h.count = h.stored = 0;
    h.unlinked_from = NO_ID;
    h.round.open = false;
    h.cursor = -1;
    if (h.wholes) {
        h.wholes_free = 0;
        for (std::uint32_t i = 0; i < h.wholes_made; ++i)
            h.free_wholes[h.wholes_free++] = static_cast<std::int32_t>(i);
    }
}

void history_start(const std::uint8_t* grid, std::uint32_t step)
{
    const Gate gate;
    history_clear();
    if (!allocate())
        return;
    h.exists = true;
    std::memcpy(h.first, grid, FIELD_CELLS);
    Record& r = h.first_record;
    r = {};
    bool other = false;
    pack_into(grid, FIRST_SLOT, r, other);
    h.other_bytes = other;
    r.step = step;
    r.serial = h.next_serial++;
    r.repeat = REPEAT_NONE;
    h.start = 0;
    h.first_joined = true;
}

namespace {
// Room for a record after the cursor: the generations ahead of it dropped
// (forward from a generation gone back to; their ids go to the new ones),
// and the oldest when the history is full.
void make_room()
{
    const std::uint32_t keep = static_cast<std::uint32_t>(h.cursor + 1);  // positions before the new one
    if (keep < h.count) {
        for (std::uint32_t p = keep; p < h.count; ++p)
            release_whole(record_at(p));
        h.stored = hidden() + keep;
        h.count = keep;
        if (keep == 0) {
            // Forward from the first: the records before the history go too,
            // and the next one is the first's step.
            h.start = slot_of_stored(h.stored);
            h.front_id += h.stored;
            h.stored = 0;
            h.first_joined = true;
        }
        rebuild_buckets();
    }
    if (h.count == HISTORY_GENERATIONS)
        drop_oldest();
}

// The ring's next stored record, cleared, to be made in place (a record
// copied whole just after its fields were written would wait for them).
Record& new_record()
{
    Record& r = stored_record(h.stored);
    r = Record{};
    return r;
}

void link(Record& r, std::uint64_t id)
{
    std::uint64_t* head = head_of(r.hash);
    r.previous_in_bucket = *head;
    *head = id;
}

// The records not yet in their buckets' chains linked, oldest first, so
// that every chain runs from later ids to earlier ones.
void link_unlinked()
{
    if (h.unlinked_from == NO_ID)
        return;
    const std::uint64_t end = h.front_id + h.stored;
    for (std::uint64_t id = h.unlinked_from < h.front_id ? h.front_id : h.unlinked_from; id < end; ++id)
        link(stored_record(static_cast<std::uint32_t>(id - h.front_id)), id);
    h.unlinked_from = NO_ID;
}

// Appends r, the ring's next stored record, as the record after the cursor.
// Linked: put in its bucket's chain now (every record whose repeat is still
// to be looked for must be, and those before it); else when a later record
// is.
void append(Record& r, std::uint32_t step, bool linked = true)
{
    const std::uint64_t id = h.front_id + h.stored;
    r.step = step;
    r.serial = h.next_serial++;
    if (linked) {
        link_unlinked();
        link(r, id);
    } else if (h.unlinked_from == NO_ID) {
        h.unlinked_from = id;
    }
    ++h.stored;
    h.cursor = h.count;
    ++h.count;
}

// The record at the cursor, as the one a new record follows (the first's
// only while the ring's front follows it).
const Record* before_new()
{
    if (h.cursor >= 0)
        return &record_at(h.cursor);
    return h.stored == 0 && h.first_joined ? &h.first_record : nullptr;
}

bool same_rules_as(const StepRules& a, const StepRules& b)
{
    return a.two_races == b.two_races && a.turbo == b.turbo && a.foe_allowance == b.foe_allowance;
}

// The planes of a generation of a run, kept in a slot (in index order).
void keep_planes(const BitField& cells, std::uint32_t slot, bool red_only)
{
    static Plane red, green;
    index_plane_of(cells.red, red);
    std::memcpy(red_kept(slot), red + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    if (!red_only) {
        index_plane_of(cells.green, green);
        std::memcpy(green_kept(slot), green + FIRST_WORD, WORDS * sizeof(std::uint64_t));
    }
}

// The column words of a field (those of the slots round them are 0 in
// every field a step makes), word by word, so that the copy is made of
// vector moves.
void copy_columns(const BitField& from, BitField& to)
{
    for (int k = FIRST_COLUMN_SLOT; k < FIRST_COLUMN_SLOT + FIELD_SIDE; ++k) {
        to.red.low[k] = from.red.low[k];
        to.red.high[k] = from.red.high[k];
        to.green.low[k] = from.green.low[k];
        to.green.high[k] = from.green.high[k];
    }
}

// The slot of the record that will follow the ring's last but `later`.
std::uint32_t slot_after_last(std::uint32_t later)
{
    return static_cast<std::uint32_t>((std::uint64_t{h.start} + h.stored + later) % STORED);
}

std::uint16_t since_kept_after(std::uint16_t since_kept)
{
    return since_kept + 1u < HISTORY_KEPT_EVERY ? static_cast<std::uint16_t>(since_kept + 1) : 0;
}

// The start of the cycle the record before went round, carried on to r
// (step count step), which repeats the generation of step count equal_step,
// when that is the same cycle: the same period.
void carry_cycle(const Record& before, Record& r, std::uint32_t step, std::uint32_t equal_step)
{
    if (before.cycle_period != 0 && before.cycle_period == step - equal_step && before.step + 1 == step) {
        r.cycle_start = before.cycle_start;
        r.cycle_period = before.cycle_period;
    }
}

// After the record at the cursor (the ring's last, id `id`) was made as a
// repeat of the one `period` before it: a round begins when the next
// generation of a run under the same rules is sure to repeat one too, as
// history_record_bits would find (the records of a cycle all stepped from
// one another, their step counts one apart).
void begin_round(const Record& last, std::uint64_t id)
{
    Round& o = h.round;
    o.open = false;
    const std::uint32_t d = last.repeat;
    if (d == REPEAT_UNKNOWN || d == REPEAT_NONE || d == REPEAT_FIRST || d > HISTORY_GENERATIONS)
        return;
    if (h.cursor - std::int64_t(d) < 0 || last.same_rules_since + 1 + d > id + 1)
        return;
    const std::int64_t from = h.cursor + 1 - std::int64_t(d);
    for (std::uint32_t j = 0; j < d; ++j) {
        const Record& r = record_at(from + j);
        if (r.step != last.step + 1 - d + j)
            return;
        h.phases[j] = {r.hash, r.red_only, r.empty};
    }
    o = {};
    o.open = true;
    o.period = d;
    o.next_step = last.step + 1;
    o.since_kept = o.first_since_kept = last.since_kept;
    o.same_rules_since = last.same_rules_since;
    o.rules = last.rules;
}

// Writes the round's generations so far as records (the planes of those
// that keep theirs from round_planes); the round goes on from there. When there are so many that
// every record there is would leave the history, the ring begins again at
// the latest of them that keeps its planes and leaves at least
// HISTORY_GENERATIONS after it.
void write_round()
{
    Round& o = h.round;
    if (!o.open || o.made == 0)
        return;
    const std::uint32_t made = o.made;
    std::uint32_t k = 0;
    std::uint16_t since = o.first_since_kept;
    // The cycle's start as the last record before them has it (found, maybe,
    // after the round began).
    const Record& base = record_at(h.cursor);
    const bool same_cycle = base.cycle_period == o.period;
    const std::uint32_t cycle_start = same_cycle ? base.cycle_start : 0;
    const std::uint32_t cycle_period = same_cycle ? base.cycle_period : 0;
    if (made >= HISTORY_GENERATIONS + HISTORY_KEPT_EVERY) {
        k = made - HISTORY_GENERATIONS;
        k -= (since + k + 1) % HISTORY_KEPT_EVERY;  // since_kept(k) = (since + k + 1) % HISTORY_KEPT_EVERY
        for (std::uint32_t s = 0; s < h.stored; ++s)
            release_whole(stored_record(s));
        h.start = slot_after_last(k);
        h.front_id += h.stored + k;
        h.stored = h.count = 0;
        h.cursor = -1;
        h.first_joined = false;
        h.unlinked_from = NO_ID;
        since = HISTORY_KEPT_EVERY - 1;
    }
    std::uint32_t phase = static_cast<std::uint32_t>((std::uint64_t{o.first_phase} + k) % o.period);
    // The generations that keep their planes are those at 63 - first_since_kept, 64 after it, ...
    const std::uint32_t first_kept = HISTORY_KEPT_EVERY - 1 - o.first_since_kept;
    std::uint32_t kept = k > first_kept ? (k - first_kept - 1) / HISTORY_KEPT_EVERY + 1 : 0;
    const std::uint32_t first_step = o.next_step - made;
    for (; k < made; ++k) {
        make_room();  // the cursor is on the last record: the oldest goes when the history is full
        Record& r = new_record();
        since = since_kept_after(since);
        if (since == 0)
            keep_planes(h.round_planes[kept++ % ROUND_PLANES], slot_of_stored(h.stored), h.phases[phase].red_only);
        r.stepped = true;
        r.rules = o.rules;
        r.since_kept = since;
        r.same_rules_since = o.same_rules_since;
        const Phase& p = h.phases[phase];
        r.hash = p.hash;
        r.red_only = p.red_only;
        r.empty = p.empty;
        r.repeat = o.period;
        r.cycle_start = cycle_start;
        r.cycle_period = cycle_period;
        append(r, first_step + k, false);
        if (++phase == o.period)
            phase = 0;
    }
    o.made = o.kept = 0;
    o.first_since_kept = since;
    o.first_phase = o.phase;
}

void end_round()
{
    write_round();
    h.round.open = false;
}

// Whether the generation after the cursor's, as a run made it, goes on
// round the cycle of the open round.
bool goes_round(std::uint32_t step, const StepRules& rules, bool unchanged)
{
    const Round& o = h.round;
    return o.open && step == o.next_step && h.cursor + 1 == std::int64_t(h.count) && same_rules_as(rules, o.rules) &&
           (!unchanged || o.period == 1);
}

// A generation of the run counted in the round: past the gate (the one
// that keeps its planes, one past MAX_ROUND) or from a caller without it.
void count_in_round(const BitField& cells)
{
    Round& o = h.round;
    if (o.made == MAX_ROUND)
        write_round();
    o.since_kept = since_kept_after(o.since_kept);
    if (o.since_kept == 0)
        copy_columns(cells, h.round_planes[o.kept++ % ROUND_PLANES]);
    ++o.made;
    ++o.next_step;
    if (++o.phase == o.period)
        o.phase = 0;
}
}  // namespace

void history_record(const std::uint8_t* grid, std::uint32_t step)
{
    const Gate gate;
    if (!h.exists)
        return;
    end_round();
    make_room();
    Record& r = new_record();
    const std::uint32_t slot = slot_of_stored(h.stored);
    bool other = false;
    pack_into(grid, slot, r, other);
    if (other) {
        r.whole = take_whole();
        if (r.whole < 0)
            return;  // no memory for it: the history ends before it
        std::memcpy(h.wholes[r.whole]->cells, grid, FIELD_CELLS);
    }
    r.same_rules_since = h.front_id + h.stored;
    append(r, step);
}

namespace {
// A generation of a run that does not go round a cycle: a record of its own.
void record_bits_anew(const BitField& cells, std::uint32_t step, const StepRules& rules, bool unchanged)
{
    end_round();
    make_room();
    const Record* before = before_new();
    const bool from_first = h.cursor < 0;
    const std::uint64_t id = h.front_id + h.stored;
    Record& r = new_record();
    r.stepped = true;
    r.rules = rules;
    bool looked_for = true;  // what r.repeat says is known
    const bool before_compact = before != nullptr && compact(*before, from_first);
    const bool kept = !(before_compact && before->since_kept + 1u < HISTORY_KEPT_EVERY);
    r.since_kept = kept ? 0 : static_cast<std::uint16_t>(before->since_kept + 1);
    const bool same_rules = before != nullptr && before->stepped && same_rules_as(before->rules, rules);
    // (After the first, whose record has no id, the claim starts at this one.)
    r.same_rules_since = same_rules ? before->same_rules_since : from_first ? id : id - 1;
    if (unchanged && before_compact) {
        // The field of the record before, once more: the latest equal one.
        r.hash = before->hash;
        r.red_only = before->red_only;
        r.empty = before->empty;
        r.repeat = from_first ? REPEAT_FIRST : 1;
        if (!from_first)
            carry_cycle(*before, r, step, before->step);
    } else {
        // Going on round a cycle: the record before equals the one d before
        // it, and every step since that one was under these rules.
        const std::uint32_t d = before != nullptr ? before->repeat : REPEAT_UNKNOWN;
        const bool cycle = !from_first && d != REPEAT_UNKNOWN && d != REPEAT_NONE && d != REPEAT_FIRST &&
                           h.cursor - std::int64_t(d) >= 0 && r.same_rules_since + 1 + d <= id;
        if (cycle) {
            const Record& equal = record_at(h.cursor + 1 - std::int64_t(d));
            r.hash = equal.hash;
            r.red_only = equal.red_only;
            r.empty = equal.empty;
            r.repeat = d;
            carry_cycle(*before, r, step, equal.step);
        } else {
            // No procedure makes GREEN cells where there are none.
            r.red_only = (before_compact && before->red_only) || plane_is_empty(cells.green);
            const FieldHash f = field_hash(cells, r.red_only);
            r.hash = f.hash;
            r.empty = f.empty;
            looked_for = false;
        }
    }
    if (kept)
        keep_planes(cells, slot_of_stored(h.stored), r.red_only);
    append(r, step, !looked_for);
    if (!looked_for)
        record_at(h.cursor).repeat = find_repeat(&cells);
    else
        begin_round(record_at(h.cursor), id);
}
}  // namespace

bool history_record_bits(const BitField& cells, std::uint32_t step, const StepRules& rules, bool unchanged)
{
    const Gate gate;
    if (!h.exists)
        return false;
    if (!goes_round(step, rules, unchanged)) {
        record_bits_anew(cells, step, rules, unchanged);
        return false;
    }
    count_in_round(cells);
    return true;
}

bool history_exists() { return h.exists; }

bool history_back(std::uint8_t* grid, std::uint32_t& step)
{
    const Gate gate;
    write_round();
    if (!h.exists || h.cursor < 0)
        return false;
    --h.cursor;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_go_first(std::uint8_t* grid, std::uint32_t& step)
{
    const Gate gate;
    write_round();
    if (!h.exists)
        return false;
    h.cursor = -1;
    write_out(h.cursor, grid, step);
    return true;
}

HistoryPlace history_place()
{
    const Gate gate;
    write_round();
    if (!h.exists)
        return {};
    return {h.cursor, record_at(h.cursor).serial};
}

bool history_return(const HistoryPlace& place, std::uint8_t* grid, std::uint32_t& step)
{
    const Gate gate;
    write_round();
    if (!h.exists || place.position < -1 || place.position >= std::int64_t(h.count))
        return false;
    if (record_at(place.position).serial != place.serial)
        return false;
    h.cursor = place.position;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_at_cursor(const std::uint8_t* grid, std::uint32_t step)
{
    const Gate gate;
    write_round();
    if (!h.exists || step_at(h.cursor) != step)
        return false;
    static Field at;
    std::uint32_t s;
    write_out(h.cursor, at, s);
    return std::memcmp(at, grid, FIELD_CELLS) == 0;
}

bool history_at_cursor_bits(const BitField& cells, std::uint32_t step)
{
    const Gate gate;
    write_round();
    if (!h.exists || step_at(h.cursor) != step || !compact_at(h.cursor))
        return false;  // a field with other bytes is never one in bits
    const Record& r = record_at(h.cursor);
    if (r.red_only && !plane_is_empty(cells.green))
        return false;
    if (field_hash(cells, r.red_only).hash != r.hash)
        return false;
    static BitField planes;
    planes_at(h.cursor, planes);
    return same_planes(planes, cells, false);
}

bool history_cursor_empty()
{
    const Gate gate;
    if (h.exists && h.round.open && h.round.made > 0)
        return h.phases[h.round.phase == 0 ? h.round.period - 1 : h.round.phase - 1].empty;  // the last one's
    return h.exists && record_at(h.cursor).empty;
}

bool history_repeat(std::uint32_t& earlier_step)
{
    const Gate gate;
    if (h.exists && h.round.open && h.round.made > 0) {
        // The round's last generation repeats the one a period before it,
        // with the step count a period lower.
        earlier_step = h.round.next_step - 1 - h.round.period;
        return true;
    }
    if (!h.exists || h.cursor < 0)
        return false;
    Record& cursor = record_at(h.cursor);
    const std::uint32_t d = cursor.repeat;
    if (d == REPEAT_NONE)
        return false;
    if (d == REPEAT_FIRST) {
        earlier_step = h.first_record.step;
        return true;
    }
    if (d != REPEAT_UNKNOWN && h.cursor - std::int64_t(d) >= 0) {
        earlier_step = step_at(h.cursor - std::int64_t(d));
        return true;
    }
    cursor.repeat = find_repeat(nullptr);
    return history_repeat(earlier_step);
}

namespace {
// The start of the cycle of the cursor's generation, looked for back
// through the history.
std::uint32_t cycle_start_by_walking(std::uint32_t period, std::uint32_t earlier_step)
{
    std::int64_t later = h.cursor, earlier = -2;
    for (std::int64_t p = h.cursor - 1; p >= -1 && earlier == -2; --p)
        if (step_at(p) == earlier_step)
            earlier = p;
    if (earlier == -2)
        return earlier_step;
    // Back one generation at a time while both ends stay one step apart from
    // the ones after them and still hold equal fields (known from their
    // records while a run went round the cycle, else compared).
    while (earlier > -1 && step_at(earlier - 1) + 1 == step_at(earlier) &&
           step_at(later - 1) + 1 == step_at(later) && step_at(later - 1) - step_at(earlier - 1) == period &&
           (known_equal(earlier - 1, later - 1) || same_field(earlier - 1, later - 1))) {
        --earlier;
        --later;
    }
    return step_at(earlier);
}
}  // namespace

std::uint32_t history_cycle_start(std::uint32_t earlier_step)
{
    const Gate gate;
    write_round();
    Record& at = record_at(h.cursor);
    const std::uint32_t period = at.step - earlier_step;
    if (at.cycle_period != 0 && at.cycle_period == period)
        return at.cycle_start;
    at.cycle_start = cycle_start_by_walking(period, earlier_step);
    at.cycle_period = period;
    return at.cycle_start;
}

std::uint32_t history_length()
{
    const Gate gate;
    write_round();
    return h.exists ? h.count : 0;
}

std::size_t history_bytes()
{
    if (!h.reds)
        return 0;
    return std::size_t(STORED + 1) * 2 * WORDS * sizeof(std::uint64_t) + std::size_t(STORED) * sizeof(Record) +
           BUCKETS * sizeof(std::uint64_t) + std::size_t(HISTORY_GENERATIONS) * sizeof(Phase) +
           std::size_t(ROUND_PLANES) * sizeof(BitField) + sizeof(History) + std::size_t(h.wholes_made) * sizeof(WholeField) +
           std::size_t(HISTORY_WHOLE_FIELDS) * (sizeof(std::unique_ptr<WholeField>) + sizeof(std::int32_t));
}
