// How often a busy poll looks at the clock, adapted to the time between looks.
#include "platform/clock_looks.h"

void clock_looked(ClockLooks& c, std::uint64_t now_us)
{
    const std::uint64_t since = now_us - c.last_us;
    c.last_us = now_us;
    c.polls_since = 0;
    if (since < 250 && c.every < CLOCK_EVERY_MOST)
        c.every *= 2;
    else if (since > 1000 && c.every > 1)
        c.every /= 2;
}
