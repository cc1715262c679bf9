// Whether a field repeats: generations are given one by one, in column
// planes (life/bit_field.h), and each is looked for among the latest
// `depth` generations by its hash (life/field_hash.h), then compared
// exactly. The census and the history of the program's generations both
// ask it.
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

struct RepeatFinder {
    std::uint32_t depth = 0;       // the generations looked through, the latest among them
    std::uint32_t kept_every = 0;
    std::uint32_t ring = 0;        // generations it has room for: depth + kept_every
    std::uint32_t kept_ring = 0;   // kept planes it has room for
    std::uint32_t buckets = 0;     // a power of two
    // Of generation g, at g % ring:
    std::unique_ptr<std::uint32_t[]> hash_check;     // the high half of its hash
    std::unique_ptr<std::uint32_t[]> bucket_before;  // generations back to the one before it in its bucket; 0 none
    std::unique_ptr<std::uint32_t[]> repeats_back;   // generations back to the latest equal one; 0 none
    std::unique_ptr<std::uint16_t[]> kept_at;        // the kept planes it is made from
    std::unique_ptr<StepRules[]> rules;              // of the step that made it (GENERATION_STEPPED)
    std::unique_ptr<std::uint8_t[]> kind;            // GenerationKind bits
    // The kept planes, and the generation each holds (NO_GENERATION: none).
    std::unique_ptr<KeptPlanes[]> kept;
    std::unique_ptr<Generation[]> kept_generation;
    std::unique_ptr<Generation[]> bucket_latest;     // the latest generation of each bucket
    Generation next = 0;    // the number of the next generation
    Generation oldest = 0;  // the oldest it still holds
    std::uint32_t next_slot = 0;       // next % ring
    std::uint32_t next_kept = 0;       // where the next kept planes go
    std::uint32_t same_steps = 0;      // generations up to the last, each a step under its rules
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

// The slot of held generation g, 0 .. ring - 1: where records of the
// caller's own may keep what they say of it.
std::uint32_t repeat_finder_slot(const RepeatFinder& f, Generation g);

// Whether it holds generation g, and what it knows of it.
bool repeat_finder_holds(const RepeatFinder& f, Generation g);
std::uint8_t repeat_finder_kind(const RepeatFinder& f, Generation g);  // g held
// The latest earlier generation equal to g found when g was given, if it
// is still held; else NO_GENERATION.
Generation repeat_finder_earlier(const RepeatFinder& f, Generation g);

// The planes of held generation g (not GENERATION_NOT_HELD), made again.
void repeat_finder_planes(RepeatFinder& f, Generation g, BitField& out);
// The same from the planes of g - 1 in before (when g is GENERATION_STEPPED):
// its kept planes, or one step. out and before are distinct records.
void repeat_finder_planes_after(const RepeatFinder& f, Generation g, const BitField& before, BitField& out);
// Whether held generation g is cells, whose hash is hash (field_hash).
bool repeat_finder_is(RepeatFinder& f, Generation g, const BitField& cells, std::uint64_t hash);
// Whether held generations a and b are the same field.
bool repeat_finder_same(RepeatFinder& f, Generation a, Generation b);

// Forgets the generations after held generation g: the next one given
// follows g. With g older than every one held, forgets all.
void repeat_finder_forget_after(RepeatFinder& f, Generation g);

// The memory it holds.
std::size_t repeat_finder_bytes(const RepeatFinder& f);
