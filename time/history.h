// The history of generations: the field as a run or a step left it after
// each generation, from the field the user last left, so that the user can
// go back through them and the program can tell when a field repeats.
//
// A history starts at one field (its first generation, kept always) and
// grows by one generation at a time after its cursor; the latest
// HISTORY_GENERATIONS besides the first are kept. A generation is kept as
// two bit planes (red, green: 1,256 bytes each), or, when a run made it, as
// the rules of its step from the generation before (with the planes of
// every HISTORY_KEPT_EVERY-th), so that recording it costs the run almost
// nothing; a field holding other byte values is kept whole, at most
// HISTORY_WHOLE_FIELDS of them (the oldest go first).
#pragma once
#include <cstddef>
#include <cstdint>

#include "life/generation.h"
#include "life/planes.h"

#ifndef LIFE_HISTORY_GENERATIONS
#define LIFE_HISTORY_GENERATIONS 8192
#endif
#ifndef LIFE_HISTORY_WHOLE_FIELDS
#define LIFE_HISTORY_WHOLE_FIELDS 1100
#endif
constexpr std::uint32_t HISTORY_GENERATIONS = LIFE_HISTORY_GENERATIONS;
constexpr std::uint32_t HISTORY_WHOLE_FIELDS = LIFE_HISTORY_WHOLE_FIELDS;
// A generation of a run is written out from the planes of at most this many
// before it, stepped again: going back costs at most that many steps.
constexpr std::uint32_t HISTORY_KEPT_EVERY = 64;

// A generation of the history: where it stands (-1 the first, 0 … the later
// ones in order) and a number no other generation recorded since the
// program started has, so that a place kept for later is known to still
// hold the same generation.
struct HistoryPlace {
    std::int64_t position = -2;  // -2: none
    std::uint64_t serial = 0;
};

// Forgets every generation: no history (start-up; memory is kept).
void history_clear();

// A history starting at grid, whose step count is step; the cursor on it.
void history_start(const std::uint8_t* grid, std::uint32_t step);

// Records grid (step count step) as the generation after the cursor's and
// moves the cursor there; the generations that were ahead of the cursor are
// dropped. Needs a history.
void history_record(const std::uint8_t* grid, std::uint32_t step);

// The same for a generation a run keeps as column planes (life/bit_field.h).
// cells must be the generation step_bits makes under rules from the
// cursor's generation (a run's next one); unchanged: the step changed no
// cell. True when the generation goes on round the cycle the one before it
// went round: it repeats the generation a period before it, and is empty if
// and only if that one was.
struct BitField;
bool history_record_bits(const BitField& cells, std::uint32_t step, const StepRules& rules, bool unchanged);
bool history_at_cursor_bits(const BitField& cells, std::uint32_t step);

// A run going round a cycle, the way a run at its fastest goes at almost
// every generation: while `left` is not 0, each of the run's next `left`
// generations (step counts next_step, next_step + 1, ... under `rules`)
// goes on round the cycle, and history_round_goes_on counts it without a
// call. The history sets this record; it counts those generations in as
// soon as it is asked anything.
struct HistoryRoundGate {
    std::uint32_t left = 0;
    std::uint32_t next_step = 0;
    StepRules rules;
    bool still = false;         // the cycle is a still field: an unchanged step goes on round it
    std::uint32_t counted = 0;  // generations counted since the history last was asked
};
extern HistoryRoundGate history_round_gate;

// Whether the generation a run made (as history_record_bits takes it) goes
// on round the cycle as the ones before it did, counted in if so: then
// history_record_bits need not be called for it, and it would return true.
inline bool history_round_goes_on(std::uint32_t step, const StepRules& rules, bool unchanged)
{
    HistoryRoundGate& g = history_round_gate;
    if (g.left == 0 || step != g.next_step || rules.two_races != g.rules.two_races || rules.turbo != g.rules.turbo ||
        rules.foe_allowance != g.rules.foe_allowance || (unchanged && !g.still))
        return false;
    --g.left;
    ++g.next_step;
    ++g.counted;
    return true;
}

// Whether there is a history.
bool history_exists();

// Moves the cursor one generation back (from the oldest kept generation to
// the first) and writes that generation into grid and its step count into
// step. False, with nothing changed, at the first or without a history.
bool history_back(std::uint8_t* grid, std::uint32_t& step);

// Moves the cursor to the first generation and writes it out. False without
// a history.
bool history_go_first(std::uint8_t* grid, std::uint32_t& step);

// The cursor's place, and a return to a place kept earlier: true, with the
// generation written out and the cursor on it, when the place still holds
// the same generation.
HistoryPlace history_place();
bool history_return(const HistoryPlace& place, std::uint8_t* grid, std::uint32_t& step);

// Whether grid with step count step is the generation at the cursor.
bool history_at_cursor(const std::uint8_t* grid, std::uint32_t step);

// Whether the generation at the cursor is an empty field.
bool history_cursor_empty();

// Whether the generation at the cursor equals a generation before it; if so
// earlier_step is the step count of the latest such generation.
bool history_repeat(std::uint32_t& earlier_step);

// For the cursor's generation g, repeating the one p generations before it:
// the step count of the earliest generation of the history from which on the
// field has repeated every p generations without a break up to g. Once found
// it is kept with g, and carried on to the generations a run makes after g
// round the same cycle, also when it has since left the history.
std::uint32_t history_cycle_start(std::uint32_t earlier_step);

// Generations kept besides the first, and the memory the history holds.
std::uint32_t history_length();
std::size_t history_bytes();
