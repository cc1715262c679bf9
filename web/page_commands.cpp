// The page's touch controls (web/page.js, data-command): each does what the
// window's key for it does, pushed as that key, and the pace slider sets the
// pace to a step of the ladder. Called from the page's script while the
// program waits in a poll.
#include <cstdint>

#include "app/window_title.h"
#include "config/pace.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace {
// In the order of the page's commands: run, step, back, undo, redo, random,
// clear; then the library ("Образцы") and the paste of text its paste event
// left (platform/web/web_files.js).
constexpr WindowKey COMMAND_KEYS[] = {WINDOW_KEY_RUN,  WINDOW_KEY_STEP,   WINDOW_KEY_BACK,    WINDOW_KEY_UNDO,
                                      WINDOW_KEY_REDO, WINDOW_KEY_RANDOM, WINDOW_KEY_CLEAR,   WINDOW_KEY_LIBRARY,
                                      WINDOW_KEY_PASTE};
constexpr int COMMANDS = sizeof COMMAND_KEYS / sizeof COMMAND_KEYS[0];
constexpr int LADDER_STEPS = 12;  // 1, 2, 5 … 1000, max

std::uint32_t ladder(int step)
{
    std::uint32_t p = 1;
    for (int i = 0; i < step; ++i)
        p = pace_faster(p);
    return p;
}
}  // namespace

extern "C" {
void web_command(int which)
{
    if (which < 0 || which >= COMMANDS)
        return;
    window_key_push(COMMAND_KEYS[which]);
    web_wake();
}

// The pace at step 0 (1 a second) … 11 (max) of the ladder.
void web_set_pace_step(int step)
{
    if (step < 0 || step >= LADDER_STEPS)
        return;
    pace = ladder(step);
    window_title_refresh();
    web_wake();
}

// The ladder's step the pace stands at, or the next below it.
int web_pace_step()
{
    if (pace == PACE_MAX)
        return LADDER_STEPS - 1;
    int step = 0;
    for (int s = 1; s < LADDER_STEPS - 1; ++s)
        if (ladder(s) <= pace)
            step = s;
    return step;
}
}
