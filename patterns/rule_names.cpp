// Names of the rule settings.
#include "patterns/rule_names.h"

// Maps the two rule flags to one of four fixed names; the torus suffix stays separate.
const char* const TORUS_SUFFIX = ":T100,100";

const char* rule_name(bool two_races, bool turbo)
{
    if (two_races)
        return turbo ? "RedGreen-TwoRaces-Turbo" : "RedGreen-TwoRaces";
    return turbo ? "RedGreen-OneRace-Turbo" : "RedGreen-OneRace";
}
