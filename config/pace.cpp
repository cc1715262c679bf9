// The run's pace and its ladder.
#include "config/pace.h"


std::uint32_t pace = PACE_DEFAULT;

namespace {
constexpr std::uint32_t LADDER[] = {1, 2, 5, 10, 20, 30, 60, 120, 250, 500, 1000};

std::uint32_t ms_of(const PaceClock& c, std::uint64_t k)
{
    return c.anchor_ms + static_cast<std::uint32_t>((k * 1000 + c.pace - 1) / c.pace);
}
}  // namespace

std::uint32_t pace_faster(std::uint32_t p)
{
    if (p == PACE_MAX)
        return PACE_MAX;
    for (std::uint32_t step : LADDER)
        if (step > p)
            return step;
    return PACE_MAX;
}

std::uint32_t pace_slower(std::uint32_t p)
{
    std::uint32_t lower = LADDER[0];
    for (std::uint32_t step : LADDER)
        if (p == PACE_MAX || step < p)
            lower = step;
    return lower;
}

bool pace_key(WindowKey key)
{
    if (key == WINDOW_KEY_FASTER)
        pace = pace_faster(pace);
    else if (key == WINDOW_KEY_SLOWER)
        pace = pace_slower(pace);
    else
        return false;
    return true;
}

void pace_clock_start(PaceClock& c, std::uint32_t now_ms)
{
    c.anchor_ms = c.last_due_ms = now_ms;
    c.computed = 0;
    c.pace = pace;
}

void pace_clock_count(PaceClock& c)
{
    if (pace == PACE_MAX)
        c.pace = PACE_MAX;  // a later pace counts from its first wait
    else if (c.pace == pace)
        c.last_due_ms = ms_of(c, c.computed);
    ++c.computed;
}

std::uint32_t pace_clock_due(PaceClock& c, std::uint32_t now_ms)
{
    if (c.pace != pace) {
        // The latest generation becomes the anchor's own: the new pace counts
        // from it. Coming from max, that generation was just computed.
        c.anchor_ms = c.pace == PACE_MAX ? now_ms : c.last_due_ms;
        c.last_due_ms = c.anchor_ms;
        c.computed = 1;
        c.pace = pace;
    }
    std::uint32_t due = ms_of(c, c.computed);
    if (static_cast<std::int32_t>(now_ms - due) > static_cast<std::int32_t>(PACE_LAG_MS)) {
        c.anchor_ms = c.last_due_ms = now_ms;
        c.computed = 0;
        due = now_ms;
    }
    return due;
}
