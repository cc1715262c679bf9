// The four generation procedures. Each replaces field by its next generation,
// built in next_field from field alone (a synchronous update).
#pragma once
#include <cstdint>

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
