// What the generation procedures share inside the engine: their scratch
// grids and the procedures behind step_field.
#pragma once
#include <cstdint>

#include "life/field.h"
#include "life/planes.h"

// The generation a step is building, written whole by every step that
// does not leave the field as it is. Scratch: no result depends on what it
// held before, and nothing outside the engine reads it.
extern Field next_field;

// For a field that stays as it is (empty, with nothing left to write): no
// cell changed, and the copy of field made where it is asked for.
void leave_settled_field(std::uint8_t* old_field, Plane changed);

void one_race_full_scan(std::uint8_t* old_field, Plane changed);
void one_race_turbo(std::uint8_t* old_field, Plane changed);
// The full scan's survivor tolerates two foes, turbo's foe_allowance + 1.
void two_races_generation(unsigned foe_limit, std::uint8_t* old_field, Plane changed);
