// The four generation procedures. Each replaces field by its next generation,
// built in next_field from field alone (a synchronous update).
#pragma once
#include <cstdint>

#include "life/planes.h"

// One race: birth on three live neighbours, survival on two or three; new cells RED.
void step_one_race();        // every cell, every non-zero neighbour counts
void step_one_race_turbo();  // only cells next to a live cell; only RED neighbours count

// Two races: each race's neighbours counted apart.
void step_two_races();        // every cell; a survivor tolerates two foes
void step_two_races_turbo();  // only cells next to a live cell; foe_allowance + 1 foes

// Set to 0 at start-up; the turbo two-race survival test allows foe_allowance + 1 foes.
extern std::uint8_t foe_allowance;

// The procedure for the two switches, as run mode calls it once per generation.
using GenerationProcedure = void (*)();
GenerationProcedure generation_procedure(bool two_races, bool turbo);

// What every procedure leaves besides the grids: the cells whose byte it
// changed in field. When shown holds a copy of the field the step started
// from, these are exactly the cells in which field and shown differ.
extern Plane changed_by_step;

// When not null, every procedure also copies field, as it is before the
// step, into this grid, in the pass that reads field anyway (run mode's copy
// into shown before each generation).
extern std::uint8_t* copy_of_start;
