// Which generation procedure the switches select.
#include "life/generation.h"

GenerationProcedure generation_procedure(bool two_races, bool turbo)
{
    if (turbo)
        return two_races ? step_two_races_turbo : step_one_race_turbo;
    return two_races ? step_two_races : step_one_race;
}
