// The repeat finder: a ring of generations, each a hash, a link to the one
// before it in its hash's bucket, the step's rules and a few bits; a ring
// of kept planes beside it.
#include "life/repeat_finder.h"

#include <cstring>
#include <new>

#include "life/field_hash.h"

namespace {
constexpr std::uint32_t FAR_BACK = 0;  // a link or repeat that reaches nothing held

// The slot of generation g, one of the ring's (next - ring <= g <= next):
// counted back from the next one's, without a division.
std::uint32_t slot_of(const RepeatFinder& f, Generation g)
{
    const auto back = static_cast<std::uint32_t>(f.next - g);
    return f.next_slot >= back ? f.next_slot - back : f.next_slot + f.ring - back;
}

// A generation's hash is kept as its high half; the bucket is of that half,
// so that a generation known equal to another takes its bucket too.
std::uint32_t check_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
std::uint32_t bucket_of(const RepeatFinder& f, std::uint32_t check) { return check & (f.buckets - 1); }

// The oldest generation looked through once g is given.
Generation looked_back_to(const RepeatFinder& f, Generation g)
{
    const Generation window = g + 1 - Generation(f.depth);
    return window > f.oldest ? window : f.oldest;
}

void keep_planes(const BitField& cells, bool red_only, KeptPlanes& to)
{
    const int at = FIRST_COLUMN_SLOT;
    std::memcpy(to.red_low, cells.red.low + at, sizeof to.red_low);
    std::memcpy(to.red_high, cells.red.high + at, sizeof to.red_high);
    if (!red_only) {
        std::memcpy(to.green_low, cells.green.low + at, sizeof to.green_low);
        std::memcpy(to.green_high, cells.green.high + at, sizeof to.green_high);
    }
}

void planes_of_kept(const KeptPlanes& from, bool red_only, BitField& out)
{
    std::memset(&out, 0, sizeof out);
    const int at = FIRST_COLUMN_SLOT;
    std::memcpy(out.red.low + at, from.red_low, sizeof from.red_low);
    std::memcpy(out.red.high + at, from.red_high, sizeof from.red_high);
    if (!red_only) {
        std::memcpy(out.green.low + at, from.green_low, sizeof from.green_low);
        std::memcpy(out.green.high + at, from.green_high, sizeof from.green_high);
    }
}

bool same_columns(const BitPlane& a, const BitPlane& b)
{
    const int at = FIRST_COLUMN_SLOT;
    return std::memcmp(a.low + at, b.low + at, FIELD_SIDE * sizeof(std::uint64_t)) == 0 &&
           std::memcmp(a.high + at, b.high + at, FIELD_SIDE * sizeof(std::uint64_t)) == 0;
}

// Whether held generation g (not NOT_HELD) is cells, of which red_only
// says whether the green plane is empty.
bool is_field(RepeatFinder& f, Generation g, const BitField& cells, bool red_only)
{
    const std::uint8_t kind = f.entries[slot_of(f, g)].kind;
    if (((kind & GENERATION_RED_ONLY) != 0) != red_only)
        return false;
    BitField& then = f.again[1];
    repeat_finder_planes(f, g, then);
    return same_columns(then.red, cells.red) && (red_only || same_columns(then.green, cells.green));
}

// The planes of generation g kept in the next kept slot: the generations
// made from the planes that slot held go.
void keep(RepeatFinder& f, Generation g, const BitField& cells, bool red_only)
{
    const std::uint32_t s = f.next_kept;
    if (f.kept_generation[s] != NO_GENERATION) {
        const Generation after = f.kept_generation[s + 1 == f.kept_ring ? 0 : s + 1];
        if (after > f.oldest)
            f.oldest = after;
    }
    keep_planes(cells, red_only, f.kept[s]);
    f.kept_generation[s] = g;
    f.since_kept = 0;
    f.entries[slot_of(f, g)].kept_at = static_cast<std::uint16_t>(s);
    f.next_kept = s + 1 == f.kept_ring ? 0 : s + 1;
}

void link(RepeatFinder& f, Generation g, std::uint32_t bucket)
{
    const Generation latest = f.bucket_latest[bucket];
    const Generation back = g - latest;
    f.entries[slot_of(f, g)].bucket_before =
        latest != NO_GENERATION && latest >= f.oldest && back < Generation(f.ring) ? std::uint32_t(back) : FAR_BACK;
    f.bucket_latest[bucket] = g;
}

// The latest held generation before g equal to cells (hash `hash`).
Generation search(RepeatFinder& f, Generation g, const BitField& cells, std::uint64_t hash, bool red_only)
{
    const Generation back_to = looked_back_to(f, g);
    const std::uint32_t check = check_of(hash);
    Generation e = f.bucket_latest[bucket_of(f, check)];
    while (e != NO_GENERATION && e >= back_to && e < g) {
        const std::uint32_t slot = slot_of(f, e);
        if (f.entries[slot].hash_check == check && (f.entries[slot].kind & GENERATION_NOT_HELD) == 0 && is_field(f, e, cells, red_only))
            return e;
        if (f.entries[slot].bucket_before == FAR_BACK)
            break;
        e -= f.entries[slot].bucket_before;
    }
    return NO_GENERATION;
}

// After generation f.next - 1 (at slot, the one before it at before) was
// found to repeat the one `back` before it: whether it went round the
// cycle the one before it went round, and where that cycle began.
// Also whether the next step under the same rules is sure to go round the
// same cycle (every step since a period back under those rules).
void went_round(RepeatFinder& f, std::uint32_t slot, std::uint32_t before, std::uint32_t back)
{
    const bool round = back != FAR_BACK && f.next - 2 >= f.oldest && f.entries[before].repeats_back == back;
    f.went_round = round;
    f.entries[slot].cycle_began_back = round && f.entries[before].cycle_began_back != 0 ? f.entries[before].cycle_began_back + 1 : 0;
    const bool goes_on = back != FAR_BACK && (f.entries[slot].kind & GENERATION_STEPPED) != 0 && f.same_steps >= back;
    f.round_period = goes_on ? back : 0;
    f.round_rules = f.entries[slot].rules;
}

// Generation f.next given: its number taken, the held range moved on.
Generation take_next(RepeatFinder& f)
{
    const Generation g = f.next++;
    f.next_slot = f.next_slot + 1 == f.ring ? 0 : f.next_slot + 1;
    if (f.next - Generation(f.depth) > f.oldest)
        f.oldest = f.next - Generation(f.depth);
    return g;
}

// The rest of a generation that is looked for by its hash; known_red_only:
// its green plane is known to be empty (else the hash tells).
Generation add_looked_for(RepeatFinder& f, const BitField& cells, std::uint8_t kind, bool known_red_only,
                          bool keep_it)
{
    const FieldHash hash = field_hash(cells, known_red_only);
    const bool red_only = hash.green_empty;
    const Generation g = f.next;
    const std::uint32_t slot = f.next_slot;
    Generation earlier = search(f, g, cells, hash.hash, red_only);
    kind |= (red_only ? GENERATION_RED_ONLY : 0) | (hash.empty ? GENERATION_EMPTY : 0);
    f.entries[slot].hash_check = check_of(hash.hash);
    f.entries[slot].kind = kind;
    take_next(f);
    if (keep_it) {
        f.entries[slot].kind |= GENERATION_KEPT;
        keep(f, g, cells, red_only);
    }
    if (earlier < f.oldest)
        earlier = NO_GENERATION;
    const std::uint32_t back = earlier == NO_GENERATION ? FAR_BACK : std::uint32_t(g - earlier);
    f.entries[slot].repeats_back = back;
    went_round(f, slot, slot == 0 ? f.ring - 1 : slot - 1, back);
    link(f, g, bucket_of(f, check_of(hash.hash)));
    return earlier;
}
}  // namespace

bool repeat_finder_make(RepeatFinder& f, std::uint32_t depth, std::uint32_t kept_every, std::uint32_t buckets)
{
    f.depth = depth;
    f.kept_every = kept_every;
    f.ring = depth + kept_every;
    f.kept_ring = f.ring / kept_every + 2;
    f.buckets = 1;
    while (f.buckets < buckets)
        f.buckets *= 2;
    const std::size_t n = f.ring;
    f.entries.reset(new (std::nothrow) GenerationEntry[n]);
    f.kept.reset(new (std::nothrow) KeptPlanes[f.kept_ring]);
    f.kept_generation.reset(new (std::nothrow) Generation[f.kept_ring]);
    f.bucket_latest.reset(new (std::nothrow) Generation[f.buckets]);
    if (!f.entries || !f.kept ||
        !f.kept_generation || !f.bucket_latest || f.kept_ring > 65535) {
        f = {};
        return false;
    }
    for (std::uint32_t b = 0; b < f.buckets; ++b)
        f.bucket_latest[b] = NO_GENERATION;
    for (std::uint32_t s = 0; s < f.kept_ring; ++s)
        f.kept_generation[s] = NO_GENERATION;
    f.next = f.oldest = 0;
    f.next_slot = f.next_kept = f.same_steps = f.since_kept = 0;
    f.went_round = false;
    f.round_period = f.round_pending = 0;
    return true;
}

void repeat_finder_clear(RepeatFinder& f)
{
    repeat_finder_settle(f);
    // The links and buckets of the generations before stay: nothing older
    // than the oldest is looked at.
    f.oldest = f.next;
    f.same_steps = 0;
    f.round_period = 0;
}

namespace {
// A generation round the cycle the one before went round, under the same
// rules, whose planes are not to be kept: what the generation a period
// back says of itself, copied (the run at its fastest goes this way).
Generation add_round(RepeatFinder& f, const StepRules& rules, std::uint32_t slot, std::uint32_t before,
                     std::uint32_t period)
{
    const Generation g = f.next;
    const std::uint32_t equal = slot >= period ? slot - period : slot + f.ring - period;
    const std::uint32_t check = f.entries[equal].hash_check;
    f.entries[slot].hash_check = check;
    f.entries[slot].kind = GENERATION_STEPPED | (f.entries[equal].kind & (GENERATION_RED_ONLY | GENERATION_EMPTY));
    f.entries[slot].rules = rules;
    f.entries[slot].kept_at = f.entries[before].kept_at;
    f.entries[slot].repeats_back = period;
    const std::uint32_t began = f.entries[before].cycle_began_back;
    f.entries[slot].cycle_began_back = began != 0 ? began + 1 : 0;
    ++f.same_steps;
    ++f.since_kept;
    f.went_round = true;
    // Its bucket's latest is the generation a period back, or later.
    const std::uint32_t bucket = bucket_of(f, check);
    const Generation back = g - f.bucket_latest[bucket];
    f.entries[slot].bucket_before = back <= Generation(period) ? std::uint32_t(back) : FAR_BACK;
    f.bucket_latest[bucket] = g;
    take_next(f);
    return g - Generation(period);
}
}  // namespace

void repeat_finder_open_round(RepeatFinder& f)
{
    const std::uint32_t last = f.next_slot == 0 ? f.ring - 1 : f.next_slot - 1;
    for (std::uint32_t i = 0; i < f.round_period; ++i) {
        const GenerationEntry& e = f.entries[slot_of(f, f.next - f.round_period + i)];
        f.round_checks[i] = e.hash_check;
        f.round_kinds[i] = GENERATION_STEPPED | (e.kind & (GENERATION_RED_ONLY | GENERATION_EMPTY));
    }
    f.round_cycle = f.entries[last].cycle_began_back;
    f.round_kept_at = f.entries[last].kept_at;
    f.round_to_keep = f.kept_every - 1 - f.since_kept;
}

void repeat_finder_keep_round(RepeatFinder& f, const BitField& cells)
{
    // (A round keeps planes every kept_every-th: the slot it takes was let
    // go of by the generations held.)
    const std::uint32_t s = f.next_kept;
    keep_planes(cells, (f.round_kinds[0] & GENERATION_RED_ONLY) != 0, f.kept[s]);
    f.kept_generation[s] = f.next + f.round_pending - 1;
    f.next_kept = s + 1 == f.kept_ring ? 0 : s + 1;
    f.since_kept = 0;
}

void repeat_finder_settle(RepeatFinder& f)
{
    if (f.round_pending == 0)
        return;
    // Generation k of the count holds the field of the generation a whole
    // number of periods before it in the period before the count; only the
    // latest ring of them are written (the rest would leave at once).
    const Generation first = f.next, end = f.next + f.round_pending;
    const Generation from = end - first > Generation(f.ring) ? end - f.ring : first;
    const std::uint32_t period = f.round_period, ring = f.ring, mask = f.buckets - 1;
    GenerationEntry* const entries = f.entries.get();
    Generation* const bucket_latest = f.bucket_latest.get();
    std::uint32_t slot = static_cast<std::uint32_t>((f.next_slot + std::uint64_t(from - first)) % ring);
    std::uint32_t phase = static_cast<std::uint32_t>((from - first) % period);
    // The kept planes of the count's generations: those of the last one
    // before it, then each kept as it came (keep_round) in the slots after
    // it, every kept_every-th from round_to_keep on; until: generations to
    // the next that keeps its planes.
    const std::uint64_t offset = std::uint64_t(from - first);
    std::uint64_t kept = f.round_kept_at, until = 0;
    if (offset < f.round_to_keep) {
        until = f.round_to_keep - offset;
    } else {
        const std::uint64_t past = offset - f.round_to_keep;
        kept += past / f.kept_every + (past % f.kept_every != 0 ? 1 : 0);
        until = past % f.kept_every != 0 ? f.kept_every - past % f.kept_every : 0;
    }
    kept %= f.kept_ring;
    for (Generation k = from; k < end; ++k) {
        const bool keeps = until == 0;
        if (keeps) {
            kept = kept + 1 == f.kept_ring ? 0 : kept + 1;
            until = f.kept_every;
        }
        --until;
        GenerationEntry e;
        e.hash_check = f.round_checks[phase];
        e.kind = static_cast<std::uint8_t>(f.round_kinds[phase] | (keeps ? GENERATION_KEPT : 0));
        e.rules = f.round_rules;
        e.kept_at = static_cast<std::uint16_t>(kept);
        e.repeats_back = period;
        e.cycle_began_back = f.round_cycle != 0 ? f.round_cycle + std::uint32_t(k - first + 1) : 0;
        const Generation back = k - bucket_latest[e.hash_check & mask];
        e.bucket_before = back > 0 && back <= Generation(period) ? std::uint32_t(back) : FAR_BACK;
        bucket_latest[e.hash_check & mask] = k;
        entries[slot] = e;
        slot = slot + 1 == ring ? 0 : slot + 1;
        phase = phase + 1 == period ? 0 : phase + 1;
    }
    f.next = end;
    f.next_slot = slot;
    f.same_steps += f.round_pending;
    f.went_round = true;
    f.round_pending = 0;
    if (f.next - Generation(f.depth) > f.oldest)
        f.oldest = f.next - Generation(f.depth);
}

Generation repeat_finder_add_step(RepeatFinder& f, const BitField& cells, const StepRules& rules, bool unchanged)
{
    repeat_finder_settle(f);
    const Generation g = f.next;
    const std::uint32_t slot = f.next_slot;
    const std::uint32_t before = slot == 0 ? f.ring - 1 : slot - 1;
    // Round a cycle under the rules of every step since a period back (the
    // generation a period back is held: the one before it was, and a
    // period is shorter than the depth).
    const std::uint32_t period = f.entries[before].repeats_back;
    if (period != FAR_BACK && f.same_steps > period && same_rules(f.entries[before].rules, rules) && unchanged == (period == 1) &&
        f.since_kept + 1 < f.kept_every && g - 1 >= f.oldest)
        return add_round(f, rules, slot, before, period);
    if (g - 1 < f.oldest || (f.entries[before].kind & GENERATION_NOT_HELD) != 0)
        return repeat_finder_add_field(f, cells);
    f.same_steps = f.same_steps > 0 && same_rules(f.entries[before].rules, rules) ? f.same_steps + 1 : 1;
    f.entries[slot].rules = rules;
    f.entries[slot].kept_at = f.entries[before].kept_at;
    const bool keep_it = ++f.since_kept >= f.kept_every;
    // Equal to the one before, or round the cycle the one before went round:
    // every step since the generation a cycle before was under these rules.
    std::uint32_t back = FAR_BACK;
    if (unchanged)
        back = 1;
    else if (period != FAR_BACK && f.same_steps > period && g - Generation(period) >= looked_back_to(f, g))
        back = period;
    if (back == FAR_BACK) {
        // No procedure makes GREEN cells where there are none.
        return add_looked_for(f, cells, GENERATION_STEPPED, (f.entries[before].kind & GENERATION_RED_ONLY) != 0,
                              keep_it);
    }
    const std::uint32_t equal = slot >= back ? slot - back : slot + f.ring - back;
    const std::uint8_t kind = f.entries[equal].kind & (GENERATION_RED_ONLY | GENERATION_EMPTY);
    const std::uint32_t check = f.entries[equal].hash_check;
    f.entries[slot].hash_check = check;
    f.entries[slot].kind = GENERATION_STEPPED | kind;
    take_next(f);
    if (keep_it) {
        f.entries[slot].kind |= GENERATION_KEPT;
        keep(f, g, cells, (kind & GENERATION_RED_ONLY) != 0);
    }
    if (g - Generation(back) < f.oldest)
        back = FAR_BACK;
    f.entries[slot].repeats_back = back;
    went_round(f, slot, before, back);
    link(f, g, bucket_of(f, check));
    return back == FAR_BACK ? NO_GENERATION : g - Generation(back);
}

Generation repeat_finder_add_field(RepeatFinder& f, const BitField& cells)
{
    repeat_finder_settle(f);
    f.same_steps = 0;
    return add_looked_for(f, cells, 0, false, true);
}

void repeat_finder_add_not_held(RepeatFinder& f)
{
    repeat_finder_settle(f);
    const std::uint32_t slot = f.next_slot;
    f.same_steps = 0;
    f.entries[slot].kind = GENERATION_NOT_HELD;
    f.entries[slot].repeats_back = FAR_BACK;
    f.entries[slot].cycle_began_back = 0;
    f.went_round = false;
    f.round_period = 0;
    f.entries[slot].bucket_before = FAR_BACK;
    f.entries[slot].hash_check = 0;
    take_next(f);
}

std::uint8_t repeat_finder_kind(RepeatFinder& f, Generation g)
{
    repeat_finder_settle(f);
    return f.entries[slot_of(f, g)].kind;
}

Generation repeat_finder_earlier(RepeatFinder& f, Generation g)
{
    repeat_finder_settle(f);
    const std::uint32_t back = f.entries[slot_of(f, g)].repeats_back;
    return back != FAR_BACK && g - Generation(back) >= f.oldest ? g - Generation(back) : NO_GENERATION;
}

void repeat_finder_planes(RepeatFinder& f, Generation g, BitField& out)
{
    repeat_finder_settle(f);
    const std::uint32_t kept = f.entries[slot_of(f, g)].kept_at;
    const Generation base = f.kept_generation[kept];
    // Stepped in turns between out and a scratch record, so that the last
    // step lands in out.
    BitField* at = (g - base) % 2 == 0 ? &out : &f.again[0];
    BitField* other = at == &out ? &f.again[0] : &out;
    planes_of_kept(f.kept[kept], (f.entries[slot_of(f, base)].kind & GENERATION_RED_ONLY) != 0, *at);
    for (Generation k = base + 1; k <= g; ++k) {
        step_bits(f.entries[slot_of(f, k)].rules, *at, *other, nullptr);
        BitField* made = other;
        other = at;
        at = made;
    }
}

void repeat_finder_planes_after(RepeatFinder& f, Generation g, const BitField& before, BitField& out)
{
    repeat_finder_settle(f);
    const std::uint32_t slot = slot_of(f, g);
    if ((f.entries[slot].kind & GENERATION_KEPT) != 0)
        planes_of_kept(f.kept[f.entries[slot].kept_at], (f.entries[slot].kind & GENERATION_RED_ONLY) != 0, out);
    else
        step_bits(f.entries[slot].rules, before, out, nullptr);
}

std::uint32_t repeat_finder_cycle_began(RepeatFinder& f, Generation g)
{
    repeat_finder_settle(f);
    return f.entries[slot_of(f, g)].cycle_began_back;
}

void repeat_finder_cycle_begins(RepeatFinder& f, Generation g, std::uint32_t back)
{
    repeat_finder_settle(f);
    f.entries[slot_of(f, g)].cycle_began_back = back;
}

bool repeat_finder_is(RepeatFinder& f, Generation g, const BitField& cells, std::uint64_t hash)
{
    repeat_finder_settle(f);
    const std::uint8_t kind = f.entries[slot_of(f, g)].kind;
    if ((kind & GENERATION_NOT_HELD) != 0 || f.entries[slot_of(f, g)].hash_check != check_of(hash))
        return false;
    return is_field(f, g, cells, plane_is_empty(cells.green));
}

bool repeat_finder_same(RepeatFinder& f, Generation a, Generation b)
{
    repeat_finder_settle(f);
    const std::uint32_t sa = slot_of(f, a), sb = slot_of(f, b);
    if (((f.entries[sa].kind | f.entries[sb].kind) & GENERATION_NOT_HELD) != 0 || f.entries[sa].hash_check != f.entries[sb].hash_check)
        return false;
    if (a == b)
        return true;
    repeat_finder_planes(f, a, f.again[2]);
    return is_field(f, b, f.again[2], (f.entries[sa].kind & GENERATION_RED_ONLY) != 0);
}

void repeat_finder_forget_after(RepeatFinder& f, Generation g)
{
    repeat_finder_settle(f);
    if (g + 1 >= f.next)
        return;
    if (g < f.oldest) {
        repeat_finder_clear(f);
        return;
    }
    // The kept planes of the generations forgotten are let go of.
    const std::uint32_t last_kept = f.entries[slot_of(f, g)].kept_at;
    for (std::uint32_t s = 0; s < f.kept_ring; ++s)
        if (f.kept_generation[s] > g)
            f.kept_generation[s] = NO_GENERATION;
    f.next_kept = last_kept + 1 == f.kept_ring ? 0 : last_kept + 1;
    f.next_slot = slot_of(f, g + 1);
    f.next = g + 1;
    f.since_kept = static_cast<std::uint32_t>(g - f.kept_generation[last_kept]);
    f.went_round = false;
    f.round_period = 0;
    // The buckets' latest generations may be among those forgotten: the
    // links made again, oldest first.
    for (std::uint32_t b = 0; b < f.buckets; ++b)
        f.bucket_latest[b] = NO_GENERATION;
    for (Generation e = f.oldest; e <= g; ++e)
        if ((f.entries[slot_of(f, e)].kind & GENERATION_NOT_HELD) == 0)
            link(f, e, bucket_of(f, f.entries[slot_of(f, e)].hash_check));
    // The steps under the same rules in a row up to g.
    f.same_steps = 0;
    for (Generation e = g; e >= f.oldest && (f.entries[slot_of(f, e)].kind & GENERATION_STEPPED) != 0 &&
                           same_rules(f.entries[slot_of(f, e)].rules, f.entries[slot_of(f, g)].rules);
         --e)
        ++f.same_steps;
}

std::size_t repeat_finder_bytes(const RepeatFinder& f)
{
    return sizeof f + f.ring * sizeof(GenerationEntry) + f.kept_ring * (sizeof(KeptPlanes) + sizeof(Generation)) +
           f.buckets * sizeof(Generation);
}

