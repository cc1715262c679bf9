// Which generation procedure the switches select.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/step_outputs.h"

Plane changed_by_step;
std::uint8_t* copy_of_start = nullptr;

void leave_settled_field()
{
    if (copy_of_start != nullptr)
        std::memcpy(copy_of_start, field, FIELD_CELLS);
    std::memset(changed_by_step, 0, sizeof changed_by_step);
}

GenerationProcedure generation_procedure(bool two_races, bool turbo)
{
    if (turbo)
        return two_races ? step_two_races_turbo : step_one_race_turbo;
    return two_races ? step_two_races : step_one_race;
}
