// The history of generations: the field as a run or a step left it after
// each generation, from the field the user last left, so that the user can
// go back through them and the program can tell when a field repeats.
//
// A history starts at one field (its first generation, kept always) and
// grows by one generation at a time after its cursor; the latest
// HISTORY_GENERATIONS besides the first are kept, their step counts one
// apart. A generation a run makes is kept as the rules of its step from
// the one before (the planes of every HISTORY_KEPT_EVERY-th with it), in
// the repeat finder (life/repeat_finder.h), which also says whether it
// repeats an earlier one: recording it costs the run a few stores. A field
// given as bytes keeps its planes, or, when it holds other byte values
// than the three cells', is kept whole: at most HISTORY_WHOLE_FIELDS of
// those (the oldest generations go first to make room).
#pragma once
#include <cstddef>
#include <cstdint>

#include "life/generation.h"

struct BitField;

constexpr std::uint32_t HISTORY_GENERATIONS = 65536 + 1;  // the latest, and ← 65,536 times from it
constexpr std::uint32_t HISTORY_KEPT_EVERY = 128;  // going back costs at most 127 steps
constexpr std::uint32_t HISTORY_WHOLE_FIELDS = 32;

// A generation of the history kept for later: its number in the repeat
// finder, and how many times generations had been forgotten when it was
// kept, so that a place is known to still hold the same generation.
struct HistoryPlace {
    std::int64_t generation = -1;  // -1: none
    std::uint64_t forgettings = 0;
};

// Forgets every generation: no history (start-up; memory is kept).
void history_clear();

// A history starting at grid, whose step count is step; the cursor on it.
void history_start(const std::uint8_t* grid, std::uint32_t step);

// Records grid as the generation after the cursor's (its step count one
// more) and moves the cursor there; the generations that were ahead of the
// cursor are dropped. Needs a history.
void history_record(const std::uint8_t* grid);

// The same for a generation a run makes in bits (life/bit_field.h): cells
// must be the step under rules of the cursor's generation; unchanged: the
// step changed no cell. True when it goes on round the cycle the one
// before it went round: it repeats the generation a period before it, and
// is empty if and only if that one was.
bool history_record_bits(const BitField& cells, const StepRules& rules, bool unchanged);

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

// Whether grid (or cells) with step count step is the generation at the cursor.
bool history_at_cursor(const std::uint8_t* grid, std::uint32_t step);
bool history_at_cursor_bits(const BitField& cells, std::uint32_t step);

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

// Every generation of the history in order, the first first: its step
// count and its RED and GREEN cells. One step each, from the nearest kept
// planes on.
using HistoryPopulation = void (*)(void* context, std::uint32_t step, int red, int green);
void history_populations(HistoryPopulation each, void* context);
