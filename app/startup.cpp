// Start-up and shutdown.
#include "app/startup.h"

#include <cstdint>

#include "app/key_commands.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "time/timeline.h"
#include "time/undo.h"
#include "ui/graphics.h"
#include "ui/palette.h"
#include "view/geometry.h"

void gather_title_facts(TitleFacts& facts)
{
    facts.step_count = reported_step_count();
    facts.pace = pace;
    facts.pace_unlimited = pace == PACE_MAX;
    facts.in_bits = run_generation_in_bits();
    timeline_title_notes(facts.in_bits, facts.notes, sizeof facts.notes);
}

void start_up()
{
    two_races = 0;
    turbo = 1;
    foe_allowance = 0;
    view_x = 0;
    view_y = 0;
    zoom = 1;
    for (int x = 0; x < FIELD_SIDE; ++x)
        for (int y = 0; y < FIELD_SIDE; ++y) {
            field[cell_index(x, y)] = EMPTY;
            shown[cell_index(x, y)] = EMPTY;
        }
    // The window's own: its keys change the pace and take screenshots, and it
    // opens with its title.
    window_set_key_handler(run_key_command);
    timeline_reset();
    undo_clear();
    window_title_reset(gather_title_facts);
    window_title_refresh();
    std::int16_t graphdriver = DETECT;
    std::int16_t graphmode = 0;
    initgraph(&graphdriver, &graphmode, "");  // the outcome is not tested: a failure
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);  // ends the program at this first drawing
    bar(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void shut_down() { closegraph(); }
