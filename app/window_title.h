// The window's title: the program's name, the step count, the population
// and the pace, e.g. "Жизнь — шаг 1234 — клеток 567 — 60 шаг/с", for a
// few seconds a notice after them (a refused file, a failed save), and last
// the time notes (time/timeline.h: the stop when settled, the settled field).
#pragma once
#include <cstdint>

constexpr std::uint32_t WINDOW_TITLE_EVERY_MS = 200;   // during a run: five times a second
constexpr std::uint32_t NOTICE_MS = 4000;       // how long a notice stays

struct BitField;

// What the title shows besides the population and a notice, gathered anew
// each time it is composed.
struct TitleFacts {
    long step_count = 0;
    std::uint32_t pace = 0;       // generations a second
    bool pace_unlimited = false;  // ... or as fast as the machine goes
    char notes[160] = "";         // the time notes, each after " — ", or ""
    // Where the population is counted: the run's planes while a run keeps
    // the field in bits, else (null) field's bytes.
    const BitField* in_bits = nullptr;
};
using TitleFactsSource = void (*)(TitleFacts& facts);

// Forgets the title the window was given and any notice (start-up); from now
// on the title shows what source gathers.
void window_title_reset(TitleFactsSource source);

// Composes the title from the population and the source's facts now, and
// gives it to the window when it differs from the one it has.
void window_title_refresh();

// Cheap enough for every turn of a loop: refreshes the title once
// WINDOW_TITLE_EVERY_MS has passed since the last refresh, or when a notice has run
// out.
void window_title_tick();

// What a notice is about: a later command of the same kind that succeeds
// takes it away (window_title_withdraw).
enum NoticeTopic : std::uint8_t { NOTICE_OTHER, NOTICE_SLOT };

// Shows text (UTF-8) in the title for NOTICE_MS from now, replacing any
// notice shown before; the title is refreshed at once.
void window_title_notice(const char* utf8, NoticeTopic topic = NOTICE_OTHER);

// Takes away the notice about topic if one is showing, at once: the notice
// no longer tells the truth (a save or a load has since succeeded).
void window_title_withdraw(NoticeTopic topic);

// The title as window_title_refresh would compose it now; for tests.
const char* window_title_compose();
