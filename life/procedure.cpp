// The engine's entry: a generation of the byte grid field, through the
// column planes' kernel (life/column_step.h).
#include "life/generation.h"

#include <cstring>

#include "life/bit_field.h"
#include "life/column_step.h"
#include "life/field.h"
#include "life/planes.h"

std::uint8_t foe_allowance = 0;

namespace {
// The planes of a step, in index order and as columns. live holds the
// cells of every byte but EMPTY, those of no colour among them.
Plane live, red, green, to_red, to_green, kept;
BitField from, to;
BitPlane live_columns, kept_columns;
}  // namespace

void step_field(const StepRules& rules, std::uint8_t* old_field, Plane changed)
{
    if (grid_is_empty(field)) {
        // An empty field stays empty under every rule.
        if (old_field != nullptr)
            std::memcpy(old_field, field, FIELD_CELLS);
        if (changed != nullptr)
            std::memset(changed, 0, sizeof(Plane));
        return;
    }
    pack_planes(field, LIVE_PLANE | RED_PLANE | GREEN_PLANE, live, red, green, old_field);
    columns_of(live, live_columns);
    columns_of(red, from.red);
    columns_of(green, from.green);
    // The one-race full scan keeps a cell's own byte, whatever it is, with
    // two live neighbours: those cells come back as kept, the births alone
    // as RED.
    const bool keeps = !rules.two_races && !rules.turbo;
    // The limit foe_allowance + 1 is formed in 16 bits; no count exceeds 8.
    const unsigned foe_limit = rules.two_races && rules.turbo ? static_cast<std::uint16_t>(rules.foe_allowance + 1) : 2;
    step_columns({&from, &live_columns, &to, keeps ? &kept_columns : nullptr, nullptr, rules.two_races, rules.turbo,
                  foe_limit});
    index_order_of(to.red, to_red);
    index_order_of(to.green, to_green);
    if (keeps)
        index_order_of(kept_columns, kept);
    // Every byte of field is written from the planes and, where kept, from
    // itself, read before it is written: nothing of an earlier step but
    // field reaches the result.
    unpack_planes({.a = to_red,
                   .value_a = RED,
                   .b = to_green,
                   .value_b = GREEN,
                   .keep = keeps ? kept : nullptr,
                   .kept = field,
                   .changed = changed},
                  field);
}

StepRules rules_of_switches(bool two_races, bool turbo) { return {two_races, turbo, foe_allowance}; }

void step_one_race() { step_field(rules_of_switches(false, false), nullptr, nullptr); }
void step_one_race_turbo() { step_field(rules_of_switches(false, true), nullptr, nullptr); }
void step_two_races() { step_field(rules_of_switches(true, false), nullptr, nullptr); }
void step_two_races_turbo() { step_field(rules_of_switches(true, true), nullptr, nullptr); }
