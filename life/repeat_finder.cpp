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

bool same_rules(const StepRules& a, const StepRules& b)
{
    return a.two_races == b.two_races && a.turbo == b.turbo && a.foe_allowance == b.foe_allowance;
}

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
    const std::uint8_t kind = f.kind[slot_of(f, g)];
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
    f.kept_at[slot_of(f, g)] = static_cast<std::uint16_t>(s);
    f.next_kept = s + 1 == f.kept_ring ? 0 : s + 1;
}

void link(RepeatFinder& f, Generation g, std::uint32_t bucket)
{
    const Generation latest = f.bucket_latest[bucket];
    const Generation back = g - latest;
    f.bucket_before[slot_of(f, g)] =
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
        if (f.hash_check[slot] == check && (f.kind[slot] & GENERATION_NOT_HELD) == 0 && is_field(f, e, cells, red_only))
            return e;
        if (f.bucket_before[slot] == FAR_BACK)
            break;
        e -= f.bucket_before[slot];
    }
    return NO_GENERATION;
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

// The rest of a generation that is looked for by its hash.
Generation add_looked_for(RepeatFinder& f, const BitField& cells, std::uint8_t kind, bool red_only, bool keep_it)
{
    const FieldHash hash = field_hash(cells, red_only);
    const Generation g = f.next;
    const std::uint32_t slot = f.next_slot;
    Generation earlier = search(f, g, cells, hash.hash, red_only);
    kind |= (red_only ? GENERATION_RED_ONLY : 0) | (hash.empty ? GENERATION_EMPTY : 0);
    f.hash_check[slot] = check_of(hash.hash);
    f.kind[slot] = kind;
    take_next(f);
    if (keep_it) {
        f.kind[slot] |= GENERATION_KEPT;
        keep(f, g, cells, red_only);
    }
    if (earlier < f.oldest)
        earlier = NO_GENERATION;
    f.repeats_back[slot] = earlier == NO_GENERATION ? FAR_BACK : std::uint32_t(g - earlier);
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
    f.hash_check.reset(new (std::nothrow) std::uint32_t[n]);
    f.bucket_before.reset(new (std::nothrow) std::uint32_t[n]);
    f.repeats_back.reset(new (std::nothrow) std::uint32_t[n]);
    f.kept_at.reset(new (std::nothrow) std::uint16_t[n]);
    f.rules.reset(new (std::nothrow) StepRules[n]);
    f.kind.reset(new (std::nothrow) std::uint8_t[n]);
    f.kept.reset(new (std::nothrow) KeptPlanes[f.kept_ring]);
    f.kept_generation.reset(new (std::nothrow) Generation[f.kept_ring]);
    f.bucket_latest.reset(new (std::nothrow) Generation[f.buckets]);
    if (!f.hash_check || !f.bucket_before || !f.repeats_back || !f.kept_at || !f.rules || !f.kind || !f.kept ||
        !f.kept_generation || !f.bucket_latest || f.kept_ring > 65535) {
        f = {};
        return false;
    }
    for (std::uint32_t b = 0; b < f.buckets; ++b)
        f.bucket_latest[b] = NO_GENERATION;
    for (std::uint32_t s = 0; s < f.kept_ring; ++s)
        f.kept_generation[s] = NO_GENERATION;
    f.next = f.oldest = 0;
    f.next_slot = f.next_kept = f.same_steps = 0;
    return true;
}

void repeat_finder_clear(RepeatFinder& f)
{
    // The links and buckets of the generations before stay: nothing older
    // than the oldest is looked at.
    f.oldest = f.next;
    f.same_steps = 0;
}

Generation repeat_finder_add_step(RepeatFinder& f, const BitField& cells, const StepRules& rules, bool unchanged)
{
    const Generation g = f.next;
    const bool stepped = g - 1 >= f.oldest && (f.kind[slot_of(f, g - 1)] & GENERATION_NOT_HELD) == 0;
    if (!stepped)
        return repeat_finder_add_field(f, cells);
    const std::uint32_t before = slot_of(f, g - 1);
    const std::uint32_t slot = f.next_slot;
    f.same_steps = f.same_steps > 0 && same_rules(f.rules[before], rules) ? f.same_steps + 1 : 1;
    f.rules[slot] = rules;
    f.kept_at[slot] = f.kept_at[before];
    const bool keep_it = g - f.kept_generation[f.kept_at[before]] >= Generation(f.kept_every);
    // Equal to the one before, or round the cycle the one before went round:
    // every step since the generation a cycle before was under these rules.
    const std::uint32_t cycle = f.repeats_back[before];
    Generation earlier = NO_GENERATION;
    if (unchanged)
        earlier = g - 1;
    else if (cycle != FAR_BACK && f.same_steps >= cycle + 1 && g - Generation(cycle) >= looked_back_to(f, g))
        earlier = g - Generation(cycle);
    if (earlier == NO_GENERATION) {
        // No procedure makes GREEN cells where there are none.
        const bool red_only = (f.kind[before] & GENERATION_RED_ONLY) != 0 || plane_is_empty(cells.green);
        return add_looked_for(f, cells, GENERATION_STEPPED, red_only, keep_it);
    }
    const std::uint32_t equal = slot_of(f, earlier);
    const std::uint8_t kind = f.kind[equal] & (GENERATION_RED_ONLY | GENERATION_EMPTY);
    const std::uint32_t check = f.hash_check[equal];
    f.hash_check[slot] = check;
    f.kind[slot] = GENERATION_STEPPED | kind;
    f.repeats_back[slot] = std::uint32_t(g - earlier);
    take_next(f);
    if (keep_it) {
        f.kind[slot] |= GENERATION_KEPT;
        keep(f, g, cells, (kind & GENERATION_RED_ONLY) != 0);
    }
    if (earlier < f.oldest) {
        earlier = NO_GENERATION;
        f.repeats_back[slot] = FAR_BACK;
    }
    link(f, g, bucket_of(f, check));
    return earlier;
}

Generation repeat_finder_add_field(RepeatFinder& f, const BitField& cells)
{
    f.same_steps = 0;
    return add_looked_for(f, cells, 0, plane_is_empty(cells.green), true);
}

void repeat_finder_add_not_held(RepeatFinder& f)
{
    const std::uint32_t slot = f.next_slot;
    f.same_steps = 0;
    f.kind[slot] = GENERATION_NOT_HELD;
    f.repeats_back[slot] = FAR_BACK;
    f.bucket_before[slot] = FAR_BACK;
    f.hash_check[slot] = 0;
    take_next(f);
}

bool repeat_finder_holds(const RepeatFinder& f, Generation g) { return g >= f.oldest && g < f.next; }

std::uint8_t repeat_finder_kind(const RepeatFinder& f, Generation g) { return f.kind[slot_of(f, g)]; }

Generation repeat_finder_earlier(const RepeatFinder& f, Generation g)
{
    const std::uint32_t back = f.repeats_back[slot_of(f, g)];
    return back != FAR_BACK && g - Generation(back) >= f.oldest ? g - Generation(back) : NO_GENERATION;
}

void repeat_finder_planes(RepeatFinder& f, Generation g, BitField& out)
{
    const std::uint32_t kept = f.kept_at[slot_of(f, g)];
    const Generation base = f.kept_generation[kept];
    // Stepped in turns between out and a scratch record, so that the last
    // step lands in out.
    BitField* at = (g - base) % 2 == 0 ? &out : &f.again[0];
    BitField* other = at == &out ? &f.again[0] : &out;
    planes_of_kept(f.kept[kept], (f.kind[slot_of(f, base)] & GENERATION_RED_ONLY) != 0, *at);
    for (Generation k = base + 1; k <= g; ++k) {
        step_bits(f.rules[slot_of(f, k)], *at, *other, nullptr);
        BitField* made = other;
        other = at;
        at = made;
    }
}

void repeat_finder_planes_after(const RepeatFinder& f, Generation g, const BitField& before, BitField& out)
{
    const std::uint32_t slot = slot_of(f, g);
    if ((f.kind[slot] & GENERATION_KEPT) != 0)
        planes_of_kept(f.kept[f.kept_at[slot]], (f.kind[slot] & GENERATION_RED_ONLY) != 0, out);
    else
        step_bits(f.rules[slot], before, out, nullptr);
}

std::uint32_t repeat_finder_slot(const RepeatFinder& f, Generation g) { return slot_of(f, g); }

bool repeat_finder_is(RepeatFinder& f, Generation g, const BitField& cells, std::uint64_t hash)
{
    const std::uint8_t kind = f.kind[slot_of(f, g)];
    if ((kind & GENERATION_NOT_HELD) != 0 || f.hash_check[slot_of(f, g)] != check_of(hash))
        return false;
    return is_field(f, g, cells, plane_is_empty(cells.green));
}

bool repeat_finder_same(RepeatFinder& f, Generation a, Generation b)
{
    const std::uint32_t sa = slot_of(f, a), sb = slot_of(f, b);
    if (((f.kind[sa] | f.kind[sb]) & GENERATION_NOT_HELD) != 0 || f.hash_check[sa] != f.hash_check[sb])
        return false;
    if (a == b)
        return true;
    repeat_finder_planes(f, a, f.again[2]);
    return is_field(f, b, f.again[2], (f.kind[sa] & GENERATION_RED_ONLY) != 0);
}

void repeat_finder_forget_after(RepeatFinder& f, Generation g)
{
    if (g + 1 >= f.next)
        return;
    if (g < f.oldest) {
        repeat_finder_clear(f);
        return;
    }
    // The kept planes of the generations forgotten are let go of.
    const std::uint32_t last_kept = f.kept_at[slot_of(f, g)];
    for (std::uint32_t s = 0; s < f.kept_ring; ++s)
        if (f.kept_generation[s] > g)
            f.kept_generation[s] = NO_GENERATION;
    f.next_kept = last_kept + 1 == f.kept_ring ? 0 : last_kept + 1;
    f.next_slot = slot_of(f, g + 1);
    f.next = g + 1;
    // The buckets' latest generations may be among those forgotten: the
    // links made again, oldest first.
    for (std::uint32_t b = 0; b < f.buckets; ++b)
        f.bucket_latest[b] = NO_GENERATION;
    for (Generation e = f.oldest; e <= g; ++e)
        if ((f.kind[slot_of(f, e)] & GENERATION_NOT_HELD) == 0)
            link(f, e, bucket_of(f, f.hash_check[slot_of(f, e)]));
    // The steps under the same rules in a row up to g.
    f.same_steps = 0;
    for (Generation e = g; e >= f.oldest && (f.kind[slot_of(f, e)] & GENERATION_STEPPED) != 0 &&
                           same_rules(f.rules[slot_of(f, e)], f.rules[slot_of(f, g)]);
         --e)
        ++f.same_steps;
}

std::size_t repeat_finder_bytes(const RepeatFinder& f)
{
    const std::size_t each = 3 * sizeof(std::uint32_t) + sizeof(std::uint16_t) + sizeof(StepRules) + 1;
    return sizeof f + f.ring * each + f.kept_ring * (sizeof(KeptPlanes) + sizeof(Generation)) +
           f.buckets * sizeof(Generation);
}

