// The history: its first generation, the repeat finder holding the
// generations after it, whole copies of the fields that hold other bytes,
// and the cursor. Position p (0 … count - 1) is the finder's generation
// next - count + p; the first is a generation of its own, kept here whole
// (and in the finder too while it holds it).
#include "time/history.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "life/bit_field.h"
#include "life/census.h"
#include "life/field.h"
#include "life/field_hash.h"
#include "life/repeat_finder.h"

namespace {
constexpr std::uint32_t BUCKETS = HISTORY_GENERATIONS / 2;

// A field with other bytes than EMPTY, RED and GREEN, the generation it is.
struct WholeField {
    Generation generation = NO_GENERATION;  // none: free
    std::uint64_t hash = 0;                 // of its bytes
    Generation repeats = NO_GENERATION;     // the latest earlier whole field equal to it
    Field cells;
};

// Generations after kept_through were forgotten: the numbering of all
// forgettings up to then is below `number`.
struct Forgetting {
    std::uint64_t number;
    Generation kept_through;
};

struct History {
    bool exists = false;
    RepeatFinder finder;
    bool finder_made = false;
    // The first generation.
    Generation first = NO_GENERATION;
    std::uint32_t first_step = 0;
    Generation step_origin = NO_GENERATION;  // the number a generation of step count first_step would have
    Field first_cells;
    BitField first_planes;  // when it holds only cells
    bool first_whole = false;
    std::uint64_t first_hash = 0;  // of its planes, or of its bytes when whole
    bool first_empty = false;
    std::uint32_t count = 0;   // generations after the first
    std::int64_t cursor = -1;  // -1: the first; else a position
    std::unique_ptr<WholeField> wholes[HISTORY_WHOLE_FIELDS];
    // Every forgetting of generations ahead of the cursor, numbered; those
    // that tell a place is gone: kept_through rising.
    std::uint64_t forgettings = 0;
    std::vector<Forgetting> forgotten;
};
History history;

Generation generation_at(std::int64_t position)
{
    const History& h = history;
    return position < 0 ? h.first : repeat_finder_next(h.finder) - h.count + position;
}
// Step counts are one apart (round 2^32), as the finder's numbers are.
std::uint32_t step_at(std::int64_t position)
{
    const History& h = history;
    if (position < 0)
        return h.first_step;
    return h.first_step + static_cast<std::uint32_t>(generation_at(position) - h.step_origin);
}
Generation oldest_position_generation() { return repeat_finder_next(history.finder) - history.count; }

bool is_whole(std::int64_t position)
{
    if (position < 0)
        return history.first_whole;
    return (repeat_finder_kind(history.finder, generation_at(position)) & GENERATION_NOT_HELD) != 0;
}

WholeField* whole_of(Generation g)
{
    for (std::unique_ptr<WholeField>& w : history.wholes)
        if (w && w->generation == g)
            return w.get();
    return nullptr;
}

std::uint64_t bytes_hash(const std::uint8_t* grid)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int k = 0; k < FIELD_CELLS; ++k)
        hash = (hash ^ grid[k]) * 0x100000001b3u;
    return hash;
}

bool make_memory()
{
    History& h = history;
    if (h.finder_made)
        return true;
    if (!repeat_finder_make(h.finder, HISTORY_GENERATIONS, HISTORY_KEPT_EVERY, BUCKETS))
        return false;  // no memory: no history, the program goes on without
    h.finder_made = true;
    return true;
}

// The whole copies of generations no longer in the history let go of.
void free_wholes_gone()
{
    const Generation oldest = oldest_position_generation();
    for (std::unique_ptr<WholeField>& w : history.wholes)
        if (w && (w->generation < oldest || w->generation >= repeat_finder_next(history.finder)))
            w->generation = NO_GENERATION;
}

// The generations ahead of the cursor forgotten, before a new one follows it.
void forget_ahead()
{
    History& h = history;
    const Generation kept_through = generation_at(h.cursor);
    repeat_finder_forget_after(h.finder, kept_through);
    h.count = static_cast<std::uint32_t>(h.cursor + 1);
    // (When the finder held nothing any more, its numbers went on.)
    if (h.finder.next != kept_through + 1) {
        h.count = 0;
        h.step_origin = h.finder.next - 1;
    }
    free_wholes_gone();
    ++h.forgettings;
    while (!h.forgotten.empty() && h.forgotten.back().kept_through >= kept_through)
        h.forgotten.pop_back();
    h.forgotten.push_back({h.forgettings, kept_through});
}

// A generation given to the finder: it is the cursor's, and the oldest go
// when the history is full or the finder no longer holds them.
void added()
{
    History& h = history;
    ++h.count;  // (the finder holds at most HISTORY_GENERATIONS)
    if (h.finder.next - h.count < h.finder.oldest)
        h.count = static_cast<std::uint32_t>(h.finder.next - h.finder.oldest);
    h.cursor = std::int64_t(h.count) - 1;
}

// A free whole copy, made or freed from the oldest generations; null when
// there is no memory for one.
WholeField* free_whole()
{
    History& h = history;
    free_wholes_gone();
    for (std::unique_ptr<WholeField>& w : h.wholes) {
        if (!w)
            w.reset(new (std::nothrow) WholeField);
        if (w && w->generation == NO_GENERATION)
            return w.get();
    }
    // All in use: the history begins after the oldest of them.
    WholeField* oldest = nullptr;
    for (std::unique_ptr<WholeField>& w : h.wholes)
        if (w && (oldest == nullptr || w->generation < oldest->generation))
            oldest = w.get();
    if (oldest == nullptr)
        return nullptr;
    h.count = static_cast<std::uint32_t>(h.finder.next - oldest->generation - 1);
    h.cursor = std::int64_t(h.count) - 1;
    oldest->generation = NO_GENERATION;
    return oldest;
}

// The latest earlier generation of the history (the first included) equal
// to the whole field w, generation g.
Generation whole_repeats(const WholeField& w)
{
    const Generation oldest = oldest_position_generation();
    Generation latest = NO_GENERATION;
    for (const std::unique_ptr<WholeField>& other : history.wholes)
        if (other && other.get() != &w && other->generation != NO_GENERATION && other->generation >= oldest &&
            other->generation < w.generation && other->generation > latest && other->hash == w.hash &&
            std::memcmp(other->cells, w.cells, FIELD_CELLS) == 0)
            latest = other->generation;
    return latest;
}

void write_out(std::int64_t position, std::uint8_t* grid, std::uint32_t& step)
{
    History& h = history;
    step = step_at(position);
    if (position < 0) {
        std::memcpy(grid, h.first_cells, FIELD_CELLS);
    } else if (is_whole(position)) {
        std::memcpy(grid, whole_of(generation_at(position))->cells, FIELD_CELLS);
    } else {
        static BitField planes;
        repeat_finder_planes(h.finder, generation_at(position), planes);
        field_of_bits(planes, grid);
    }
}

// Whether the generation at a position holds cells (in bits, hash `hash`).
bool position_is(std::int64_t position, const BitField& cells, std::uint64_t hash)
{
    History& h = history;
    if (is_whole(position))
        return false;  // a field with other bytes is never one in bits
    if (position < 0) {
        return h.first_hash == hash && std::memcmp(&h.first_planes, &cells, sizeof cells) == 0;
    }
    return repeat_finder_is(h.finder, generation_at(position), cells, hash);
}

// Whether the generations at two positions (-1 the first) are the same field.
bool same_field(std::int64_t a, std::int64_t b)
{
    History& h = history;
    if (a == b)
        return true;
    if (is_whole(a) != is_whole(b))
        return false;
    if (is_whole(a)) {
        static Field fa, fb;
        std::uint32_t step;
        write_out(a, fa, step);
        write_out(b, fb, step);
        return std::memcmp(fa, fb, FIELD_CELLS) == 0;
    }
    if (a < 0 || b < 0)
        return position_is(a < 0 ? b : a, h.first_planes, h.first_hash);
    return repeat_finder_same(h.finder, generation_at(a), generation_at(b));
}

// The position of the latest generation before the cursor's equal to it,
// -1 the first, or -2: none.
std::int64_t repeat_position()
{
    History& h = history;
    if (h.cursor < 0)
        return -2;
    const Generation g = generation_at(h.cursor);
    const Generation oldest = oldest_position_generation();
    if (is_whole(h.cursor)) {
        const WholeField* w = whole_of(g);
        if (w->repeats >= oldest)
            return w->repeats - oldest;
        return h.first_whole && h.first_hash == w->hash && std::memcmp(h.first_cells, w->cells, FIELD_CELLS) == 0
                   ? -1
                   : -2;
    }
    const Generation e = repeat_finder_earlier(h.finder, g);
    if (e != NO_GENERATION && e >= oldest)
        return e - oldest;
    // The latest equal one has left the history: only the first is left.
    return !h.first_whole && repeat_finder_is(h.finder, g, h.first_planes, h.first_hash) ? -1 : -2;
}
}  // namespace

void history_clear()
{
    History& h = history;
    h.exists = false;
    h.count = 0;
    h.cursor = -1;
    for (std::unique_ptr<WholeField>& w : h.wholes)
        if (w)
            w->generation = NO_GENERATION;
    h.forgotten.clear();
}

void history_start(const std::uint8_t* grid, std::uint32_t step)
{
    History& h = history;
    history_clear();
    if (!make_memory())
        return;
    h.exists = true;
    std::memcpy(h.first_cells, grid, FIELD_CELLS);
    h.first_step = step;
    h.first_whole = !holds_only_cells(grid);
    repeat_finder_clear(h.finder);
    h.first = h.step_origin = h.finder.next;
    if (h.first_whole) {
        h.first_hash = bytes_hash(grid);
        h.first_empty = false;
        repeat_finder_add_not_held(h.finder);
        return;
    }
    bits_of_field(grid, h.first_planes);
    const FieldHash hash = field_hash(h.first_planes, false);
    h.first_hash = hash.hash;
    h.first_empty = hash.empty;
    repeat_finder_add_field(h.finder, h.first_planes);
}

void history_record(const std::uint8_t* grid)
{
    History& h = history;
    if (!h.exists)
        return;
    repeat_finder_settle(h.finder);
    if (h.cursor + 1 < std::int64_t(h.count))
        forget_ahead();
    const Generation g = h.finder.next;
    if (holds_only_cells(grid)) {
        static BitField planes;
        bits_of_field(grid, planes);
        repeat_finder_add_field(h.finder, planes);
    } else {
        WholeField* w = free_whole();
        if (w == nullptr)
            return;  // no memory for it: the history ends before it
        std::memcpy(w->cells, grid, FIELD_CELLS);
        w->hash = bytes_hash(grid);
        repeat_finder_add_not_held(h.finder);
        w->generation = g;
        added();
        w->repeats = whole_repeats(*w);  // among the generations of the history, this one's too
        return;
    }
    added();
}

bool history_record_bits(const BitField& cells, const StepRules& rules, bool unchanged)
{
    History& h = history;
    if (!h.exists)
        return false;
    if (h.cursor + 1 < std::int64_t(h.count))
        forget_ahead();
    // Round a cycle, as a run at its fastest goes: counted.
    if (repeat_finder_go_round(h.finder, cells, rules, unchanged)) {
        if (h.count < HISTORY_GENERATIONS)
            ++h.count;
        h.cursor = std::int64_t(h.count) - 1;
        return h.finder.round_period < h.count;  // the generation a period back is in the history
    }
    const Generation earlier = repeat_finder_add_step(h.finder, cells, rules, unchanged);
    added();
    // Round the cycle the one before went round, the generation a period
    // back still in the history.
    return h.finder.went_round && earlier >= oldest_position_generation();
}

bool history_back(std::uint8_t* grid, std::uint32_t& step)
{
    History& h = history;
    if (!h.exists || h.cursor < 0)
        return false;
    --h.cursor;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_go_first(std::uint8_t* grid, std::uint32_t& step)
{
    History& h = history;
    if (!h.exists)
        return false;
    h.cursor = -1;
    write_out(h.cursor, grid, step);
    return true;
}

HistoryPlace history_place()
{
    const History& h = history;
    if (!h.exists)
        return {};
    return {generation_at(h.cursor), h.forgettings};
}

bool history_return(const HistoryPlace& place, std::uint8_t* grid, std::uint32_t& step)
{
    History& h = history;
    if (!h.exists || place.generation == NO_GENERATION)
        return false;
    // Gone when a forgetting since the place was kept went back before it.
    for (const Forgetting& f : h.forgotten)
        if (f.number > place.forgettings) {
            if (place.generation > f.kept_through)
                return false;
            break;
        }
    std::int64_t position = -2;
    if (place.generation == h.first)
        position = -1;
    else if (place.generation >= oldest_position_generation() && place.generation < repeat_finder_next(h.finder))
        position = place.generation - oldest_position_generation();
    if (position == -2)
        return false;
    h.cursor = position;
    write_out(h.cursor, grid, step);
    return true;
}

bool history_at_cursor(const std::uint8_t* grid, std::uint32_t step)
{
    History& h = history;
    if (!h.exists || step_at(h.cursor) != step)
        return false;
    if (h.cursor < 0)
        return std::memcmp(h.first_cells, grid, FIELD_CELLS) == 0;
    if (is_whole(h.cursor))
        return std::memcmp(whole_of(generation_at(h.cursor))->cells, grid, FIELD_CELLS) == 0;
    if (!holds_only_cells(grid))
        return false;
    static BitField planes;
    bits_of_field(grid, planes);
    return position_is(h.cursor, planes, field_hash(planes, false).hash);
}

bool history_at_cursor_bits(const BitField& cells, std::uint32_t step)
{
    History& h = history;
    if (!h.exists || step_at(h.cursor) != step)
        return false;
    return position_is(h.cursor, cells, field_hash(cells, false).hash);
}

bool history_cursor_empty()
{
    History& h = history;
    if (!h.exists)
        return false;
    if (h.cursor < 0)
        return h.first_empty;
    return (repeat_finder_kind(h.finder, generation_at(h.cursor)) & GENERATION_EMPTY) != 0;
}

bool history_repeat(std::uint32_t& earlier_step)
{
    if (!history.exists)
        return false;
    const std::int64_t at = repeat_position();
    if (at == -2)
        return false;
    earlier_step = step_at(at);
    return true;
}

std::uint32_t history_cycle_start(std::uint32_t earlier_step)
{
    History& h = history;
    if (!h.exists || h.cursor < 0)
        return earlier_step;
    const std::uint32_t step = step_at(h.cursor);
    const std::uint32_t period = step - earlier_step;
    const Generation g = generation_at(h.cursor);
    // Known when the finder found this period, and the start found once.
    const bool found_by_finder = repeat_finder_earlier(h.finder, g) == g - Generation(period);
    if (found_by_finder && repeat_finder_cycle_began(h.finder, g) != 0)
        return step - repeat_finder_cycle_began(h.finder, g);
    // Back one generation at a time while both ends still hold equal
    // fields (known from what the finder found, else compared).
    std::int64_t later = h.cursor, earlier = h.cursor - std::int64_t(period);
    if (earlier < -1)
        return earlier_step;
    while (earlier > -1) {
        const Generation e = generation_at(earlier - 1);
        const bool known = later - 1 >= 0 && !is_whole(later - 1) &&
                           repeat_finder_earlier(h.finder, generation_at(later - 1)) == e && earlier - 1 >= 0;
        if (!known && !same_field(earlier - 1, later - 1))
            break;
        --earlier;
        --later;
    }
    const std::uint32_t start = step_at(earlier);
    if (found_by_finder)
        repeat_finder_cycle_begins(h.finder, g, step - start);
    return start;
}

std::uint32_t history_length() { return history.exists ? history.count : 0; }

std::size_t history_bytes()
{
    const History& h = history;
    if (!h.finder_made)
        return 0;
    std::size_t bytes = sizeof h + repeat_finder_bytes(h.finder);
    for (const std::unique_ptr<WholeField>& w : h.wholes)
        bytes += w ? sizeof(WholeField) : 0;
    return bytes + h.forgotten.capacity() * sizeof(Forgetting);
}

namespace {
// A whole field's populations, counted in one pass.
void each_whole(HistoryPopulation each, void* context, std::uint32_t step, const std::uint8_t* cells)
{
    const Census c = census(cells);
    each(context, step, static_cast<int>(c.red), static_cast<int>(c.green));
}
}  // namespace

void history_populations(HistoryPopulation each, void* context)
{
    History& h = history;
    if (!h.exists)
        return;
    if (h.first_whole)
        each_whole(each, context, h.first_step, h.first_cells);
    else
        each(context, h.first_step, population_of(h.first_planes.red), population_of(h.first_planes.green));
    static BitField planes[2];
    bool have = false;  // planes[(p - 1) % 2] holds position p - 1
    for (std::int64_t p = 0; p < std::int64_t(h.count); ++p) {
        const Generation g = generation_at(p);
        const std::uint8_t kind = repeat_finder_kind(h.finder, g);
        if ((kind & GENERATION_NOT_HELD) != 0) {
            const WholeField* w = whole_of(g);
            each_whole(each, context, step_at(p), w->cells);
            have = false;
            continue;
        }
        BitField& now = planes[p % 2];
        if (have || (kind & GENERATION_KEPT) != 0)
            repeat_finder_planes_after(h.finder, g, planes[(p + 1) % 2], now);
        else
            repeat_finder_planes(h.finder, g, now);
        have = true;
        each(context, step_at(p), population_of(now.red), population_of(now.green));
    }
}
