// The run's pace: how many generations a second run mode computes at most,
// the ladder the window's keys move it along, and the timing of a paced run.
#pragma once
#include <cstdint>

#include "platform/window.h"

constexpr std::uint32_t PACE_MAX = 0;            // no limit: as fast as the machine goes
constexpr std::uint32_t PACE_DEFAULT = 60;
constexpr std::uint32_t PACE_HIGHEST = 1'000'000;  // the largest number the command line takes

extern std::uint32_t pace;  // generations a second, or PACE_MAX; PACE_DEFAULT at load

// The next step up or down the ladder 1, 2, 5, 10, 20, 30, 60, 120, 250, 500,
// 1000, max from p (which need not be on it: 45 goes up to 60 and down to 30).
// Both ends stay where they are.
std::uint32_t pace_faster(std::uint32_t p);
std::uint32_t pace_slower(std::uint32_t p);

// The window key handler's part for the pace: "+" and "-" move pace one
// step. Whether key was one of them (for the caller, whose title follows).
bool pace_key(WindowKey key);

// The clock of a paced run. Generation k after the anchor (the anchor's own
// is k = 0) is due at anchor + ceil(k * 1000 / pace) ms, so that no second
// holds more than pace generations and the rounding never accumulates.
struct PaceClock {
    std::uint32_t anchor_ms = 0;
    std::uint64_t computed = 0;  // generations since the anchor, its own included
    std::uint32_t pace = PACE_MAX;   // the pace the anchor was set for
    std::uint32_t last_due_ms = 0;   // when the latest generation was due
};

// A run starts: its first generation is due now.
void pace_clock_start(PaceClock& c, std::uint32_t now_ms);
// A generation has been computed.
void pace_clock_count(PaceClock& c);
// When the next generation is due, at the current pace (not PACE_MAX). A
// pace changed since the last call counts from the latest generation; a run
// that has fallen more than PACE_LAG_MS behind (a slow machine, a stalled
// window) starts counting afresh from now instead of racing to catch up.
constexpr std::uint32_t PACE_LAG_MS = 100;
std::uint32_t pace_clock_due(PaceClock& c, std::uint32_t now_ms);
