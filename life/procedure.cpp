// The engine's entry: the procedure for the rule settings.
#include "life/generation.h"

#include <cstring>

#include "life/field.h"
#include "life/step_outputs.h"

alignas(64) Field next_field;
std::uint8_t foe_allowance = 0;

void leave_settled_field(std::uint8_t* old_field, Plane changed)
{
    if (old_field != nullptr)
        std::memcpy(old_field, field, FIELD_CELLS);
    if (changed != nullptr)
        std::memset(changed, 0, sizeof(Plane));
}

void step_field(const StepRules& rules, std::uint8_t* old_field, Plane changed)
{
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    if (rules.two_races && rules.turbo)
        two_races_generation(static_cast<std::uint16_t>(rules.foe_allowance + 1), old_field, changed);
    else if (rules.two_races)
        two_races_generation(2, old_field, changed);
    else if (rules.turbo)
        one_race_turbo(old_field, changed);
    else
        one_race_full_scan(old_field, changed);
}

StepRules rules_of_switches(bool two_races, bool turbo) { return {two_races, turbo, foe_allowance}; }

void step_one_race() { step_field(rules_of_switches(false, false), nullptr, nullptr); }
void step_one_race_turbo() { step_field(rules_of_switches(false, true), nullptr, nullptr); }
void step_two_races() { step_field(rules_of_switches(true, false), nullptr, nullptr); }
void step_two_races_turbo() { step_field(rules_of_switches(true, true), nullptr, nullptr); }
