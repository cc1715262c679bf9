// How often a poll that follows others without a wait looks at the clock.
// A run at pace max polls after every generation, tens of nanoseconds
// apart on a settled field, and a look at the clock costs about as much as
// a generation: such polls look at it every `every`-th time only. every
// doubles while the looks come less than a quarter of a millisecond apart
// and halves when they come more than one apart (slow generations), so that
// what the clock makes due (a frame, the window system's events) comes at
// most a millisecond or two late. The backends share it.
#pragma once
#include <cstdint>

struct ClockLooks {
    int every = 1;
    int polls_since = 0;
    std::uint64_t last_us = 0;
};

constexpr int CLOCK_EVERY_MOST = 256;

// Whether this poll, one of a run of polls without a wait, looks at the clock.
inline bool clock_look_due(ClockLooks& c) { return ++c.polls_since >= c.every; }

// The poll looked at the clock, which read now_us.
void clock_looked(ClockLooks& c, std::uint64_t now_us);

// Time has passed (a wait): the next poll looks at the clock.
inline void clock_look_next(ClockLooks& c) { c.polls_since = c.every; }
