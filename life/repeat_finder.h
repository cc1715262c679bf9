// Whether a field repeats: generations are given one by one, in column
// planes (life/bit_field.h), and each is looked for among the latest
// `depth` generations by its hash (life/field_hash.h), then compared
// exactly. The history of the program's generations and run mode ask it
// (the census has a leaner look of its own).
//
// Only the planes of every `kept_every`-th generation are kept (and of each
// that is not a step of the one before); an earlier generation is made
// again by stepping from the nearest kept planes before it, under the rules
// each step was made under. So a generation costs a few bytes, not a field.
// A generation stepped under the same rules from one that repeated the
// generation d before it repeats the one d before it too (a step gives
// equal fields equal successors): a run round a cycle is followed with
// neither a hash nor a compare.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "life/bit_field.h"
#include "life/generation.h"

// Generations are numbered in the order given, from 0, and on across
// repeat_finder_clear.
using Generation = std::int64_t;
constexpr Generation NO_GENERATION = -1;

// The column words of a generation's two planes, as the engine holds them.
struct KeptPlanes {
    std::uint64_t red_low[FIELD_SIDE], red_high[FIELD_SIDE];
    std::uint64_t green_low[FIELD_SIDE], green_high[FIELD_SIDE];
};

// What a generation is, as bits.
enum GenerationKind : std::uint8_t {
    GENERATION_STEPPED = 1,    // the step of the generation before, under its rules
    GENERATION_KEPT = 2,       // its planes are kept
    GENERATION_RED_ONLY = 4,   // no GREEN cell
    GENERATION_EMPTY = 8,      // no cell at all
    GENERATION_NOT_HELD = 16,  // a field the planes cannot hold: equal to no other
};

// What the finder knows of one generation.
struct GenerationEntry {
    std::uint32_t hash_check;        // the high half of its hash
    std::uint32_t bucket_before;     // generations back to the one before it in its bucket; 0 none
    std::uint32_t repeats_back;      // generations back to the latest equal one; 0 none
    std::uint32_t cycle_began_back;  // generations back to where its cycle began; 0 not known
    StepRules rules;                 // of the step that made it (GENERATION_STEPPED)
    std::uint8_t kind;               // GenerationKind bits
    std::uint16_t kept_at;           // the kept planes it is made from
};

struct RepeatFinder {
    std::uint32_t depth = 0;       // the generations looked through, the latest among them
    std::uint32_t kept_every = 0;
    std::uint32_t ring = 0;        // generations it has room for: depth + kept_every
    std::uint32_t kept_ring = 0;   // kept planes it has room for
    std::uint32_t buckets = 0;     // a power of two
    std::unique_ptr<GenerationEntry[]> entries;  // generation g's at g % ring
    // The kept planes, and the generation each holds (NO_GENERATION: none).
    std::unique_ptr<KeptPlanes[]> kept;
    std::unique_ptr<Generation[]> kept_generation;
    std::unique_ptr<Generation[]> bucket_latest;     // the latest generation of each bucket
    Generation next = 0;    // the number of the next generation
    Generation oldest = 0;  // the oldest it still holds
    std::uint32_t next_slot = 0;       // next % ring
    std::uint32_t next_kept = 0;       // where the next kept planes go
    std::uint32_t same_steps = 0;      // generations up to the last, each a step under its rules
    std::uint32_t since_kept = 0;      // generations since the last kept planes
    bool went_round = false;           // the last repeats as the one before it did, a period back
    // A run round a cycle: while round_period is not 0, a step under
    // round_rules from the last generation repeats the one round_period
    // before it, as the last one did. Such generations are counted
    // (round_pending, numbered from next on; their planes kept every
    // kept_every-th as they come) and written out only when anything else
    // is asked, the latest ring of them: a run round its cycle for a
    // second costs a count a generation.
    std::uint32_t round_period = 0;
    StepRules round_rules;
    std::uint32_t round_pending = 0;
    // Of the generations of the period before the count began: their hashes
    // and kinds, in order (periods up to ROUND_PHASES are counted).
    static constexpr std::uint32_t ROUND_PHASES = 1024;
    std::uint32_t round_checks[ROUND_PHASES];
    std::uint8_t round_kinds[ROUND_PHASES];
    std::uint32_t round_cycle = 0;      // cycle_began_back of the last one written
    std::uint16_t round_kept_at = 0;    // its kept planes
    std::uint32_t round_to_keep = 0;    // counted generations before the first that keeps its planes
    BitField again[3];                 // earlier generations made again, and a step's scratch
};

// Room for the latest `depth` generations, kept planes every kept_every-th
// (at most 65,535 kept planes), and `buckets` of hashes (made a power of
// two; the more, the shorter a search); an empty finder. False when there
// is no memory (the finder then holds nothing and must not be given
// generations).
bool repeat_finder_make(RepeatFinder& f, std::uint32_t depth, std::uint32_t kept_every, std::uint32_t buckets);

// Forgets every generation given so far (the numbers go on).
void repeat_finder_clear(RepeatFinder& f);

// Adds the next generation: cells, under rules the step of the generation
// before (unchanged: the step changed no cell), or any field. Returns the
// latest earlier generation it holds that equals it, or NO_GENERATION.
Generation repeat_finder_add_step(RepeatFinder& f, const BitField& cells, const StepRules& rules, bool unchanged);
Generation repeat_finder_add_field(RepeatFinder& f, const BitField& cells);
// Adds a generation the planes cannot hold, equal to no other.
void repeat_finder_add_not_held(RepeatFinder& f);

// repeat_finder_add_step at its fastest, for a run round a cycle: when the
// step under rules (to cells) goes on round the cycle the last generation
// went round, it is counted, and true: it repeats the generation
// round_period before it. Else false, and nothing is done.
void repeat_finder_open_round(RepeatFinder& f);
void repeat_finder_keep_round(RepeatFinder& f, const BitField& cells);
inline bool repeat_finder_go_round(RepeatFinder& f, const BitField& cells, const StepRules& rules, bool unchanged)
{
    if (f.round_period == 0 || f.round_period > RepeatFinder::ROUND_PHASES || unchanged != (f.round_period == 1) ||
        !same_rules(rules, f.round_rules))
        return false;
    if (f.round_pending == 0)
        repeat_finder_open_round(f);
    ++f.round_pending;
    if (++f.since_kept == f.kept_every)
        repeat_finder_keep_round(f, cells);
    return true;
}

// The number the next generation gets (those counted round a cycle
// included).
inline Generation repeat_finder_next(const RepeatFinder& f) { return f.next + f.round_pending; }

// The generations counted round a cycle written out (every other function
// does this first).
void repeat_finder_settle(RepeatFinder& f);

// Where the cycle of held generation g began, as generations back from g
// (0: not known): given by the caller once found, and carried on by the
// finder to each later generation that goes round the same cycle (the one
// before it repeated the generation a period back too: f.went_round, of
// the last one given).
std::uint32_t repeat_finder_cycle_began(RepeatFinder& f, Generation g);
void repeat_finder_cycle_begins(RepeatFinder& f, Generation g, std::uint32_t back);

// What it knows of generation g.
std::uint8_t repeat_finder_kind(RepeatFinder& f, Generation g);  // g held
// The latest earlier generation equal to g found when g was given, if it
// is still held; else NO_GENERATION.
Generation repeat_finder_earlier(RepeatFinder& f, Generation g);

// The planes of held generation g (not GENERATION_NOT_HELD), made again.
void repeat_finder_planes(RepeatFinder& f, Generation g, BitField& out);
// The same from the planes of g - 1 in before (when g is GENERATION_STEPPED):
// its kept planes, or one step. out and before are distinct records.
void repeat_finder_planes_after(RepeatFinder& f, Generation g, const BitField& before, BitField& out);
// Whether held generation g is cells, whose hash is hash (field_hash).
bool repeat_finder_is(RepeatFinder& f, Generation g, const BitField& cells, std::uint64_t hash);
// Whether held generations a and b are the same field.
bool repeat_finder_same(RepeatFinder& f, Generation a, Generation b);

// Forgets the generations after held generation g: the next one given
// follows g. With g older than every one held, forgets all.
void repeat_finder_forget_after(RepeatFinder& f, Generation g);

// The memory it holds.
std::size_t repeat_finder_bytes(const RepeatFinder& f);
