// The life engine's entry: one generation of field under the rule settings.
#pragma once
#include <cstdint>

#include "life/planes.h"

// The settings a generation is computed under: the two switches and the
// foe allowance (which only the turbo two-race rules read).
struct StepRules {
    bool two_races = false;
    bool turbo = true;
    std::uint8_t foe_allowance = 0;  // turbo two-race survival allows foe_allowance + 1 foes
};

// Replaces field by its next generation under rules, and says which cells
// changed:
// - old_field, when not null, receives the 10,000 bytes of field as they
//   were before the step (run mode passes shown: the copy is made in the
//   pass that reads field, and shown then differs from field exactly in the
//   changed cells);
// - changed, when not null, receives bit k set exactly where the byte of
//   cell k is not what it was, its bits past the cells 0.
// It reads no other global and leaves none: its scratch is its own, and
// nothing of an earlier step but field itself reaches the result.
// A byte other than EMPTY, RED and GREEN (from a slot of another program)
// counts as live in the one-race full scan and as neither race in every
// RED or GREEN count; the one-race full scan keeps it with exactly two live
// neighbours and makes it RED with three, the one-race turbo makes it RED
// with two or three RED neighbours, the two-race rules make it EMPTY; in
// every other case it becomes EMPTY.
void step_field(const StepRules& rules, std::uint8_t* old_field, Plane changed);

// The four generation procedures as run mode knows them: step_field with
// the switches fixed, foe_allowance from the global, nothing else asked.
void step_one_race();        // every cell, every non-zero neighbour counts
void step_one_race_turbo();  // only cells next to a live cell; only RED neighbours count
void step_two_races();        // every cell; a survivor tolerates two foes
void step_two_races_turbo();  // only cells next to a live cell; foe_allowance + 1 foes

// Set to 0 at start-up; the turbo two-race survival test allows foe_allowance + 1 foes.
extern std::uint8_t foe_allowance;

// The rule settings of the switches as they stand, with foe_allowance.
StepRules rules_of_switches(bool two_races, bool turbo);

// Whether two settings compute the same generations.
inline bool same_rules(const StepRules& a, const StepRules& b)
{
    return a.two_races == b.two_races && a.turbo == b.turbo && a.foe_allowance == b.foe_allowance;
}
