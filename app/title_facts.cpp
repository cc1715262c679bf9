// What the window's title shows of the program's state.
#include "app/title_facts.h"

#include "app/run_mode.h"
#include "config/pace.h"
#include "time/timeline.h"

void gather_title_facts(TitleFacts& facts)
{
    facts.step_count = reported_step_count();
    facts.pace = pace;
    facts.pace_unlimited = pace == PACE_MAX;
    facts.in_bits = run_generation_in_bits();
    timeline_title_notes(facts.in_bits, facts.notes, sizeof facts.notes);
}
