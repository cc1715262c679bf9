// The window's title, composed from the program's state.
#include "app/window_title.h"

#include <cstdio>
#include <cstring>

#include "life/census.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "words/words.h"

namespace {
// The buffer window_title_compose writes and returns: each later compose, refreshes included,
// overwrites it.
char composed[640];
char shown_title[640];          // what the window was last given
char notice[256];
NoticeTopic notice_topic = NOTICE_OTHER;
std::uint32_t notice_until_ms = 0;
std::uint32_t last_refresh_ms = 0;

// While this is null the title is composed from TitleFacts' defaults, with the population counted
// in field.
TitleFactsSource facts_source = nullptr;

// The field's cells, from the run's planes while a run keeps it in bits.
Census count_population(const BitField* in_bits)
{
    if (in_bits == nullptr)
        return census(field);
    Census p;
    p.red = population_of(in_bits->red);
    p.green = population_of(in_bits->green);
    p.live = p.red + p.green;
    return p;
}

// Copies as much of text as fits, never cutting a UTF-8 character.
void copy_whole_characters(char* out, std::size_t size, const char* text)
{
    std::size_t n = std::strlen(text);
    // text[n] is the first byte left out; while it is a continuation byte the cut moves back to
    // the start of its character. With size 256 and a two-byte letter at bytes 254 and 255, n goes
    // from 255 to 254 and the letter is dropped whole.
    if (n >= size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

bool notice_running(std::uint32_t now)
{
    // The signed difference keeps the order right when the 32-bit clock wraps: an end at 100 seen
    // from 16 ms before the wrap gives 116, still running.
    return notice[0] != '\0' && static_cast<std::int32_t>(notice_until_ms - now) > 0;
}
}  // namespace

const char* window_title_compose()
{
    // Red and green cells; bytes of other values are named apart.
    const MessageWords& say = words().say;
    TitleFacts facts;
    if (facts_source != nullptr)
        facts_source(facts);
    Census p = count_population(facts.in_bits);
    char population[128];
    int k = p.green > 0 ? std::snprintf(population, sizeof population, say.population_races_format,
                                        p.red + p.green, p.red, p.green)
                        : std::snprintf(population, sizeof population, say.population_format, p.red);
    if (p.other > 0 && k >= 0 && std::size_t(k) < sizeof population)
        std::snprintf(population + k, sizeof population - std::size_t(k), say.population_others_format, p.other);
    char speed[48];
    if (facts.pace_unlimited)
        std::snprintf(speed, sizeof speed, "%s", say.pace_unlimited);
    else
        std::snprintf(speed, sizeof speed, say.pace_format, facts.pace);
    int n = std::snprintf(composed, sizeof composed, say.title_format, say.program_name,
                          facts.step_count, population, speed);
    // snprintf returns the length the text needed, not what fitted, so n is held to 0..639 before
    // it serves as an offset into composed.
    n = n < 0 ? 0 : n < int(sizeof composed) ? n : int(sizeof composed) - 1;
    if (notice_running(clock_ms()))
        n += std::snprintf(composed + n, sizeof composed - std::size_t(n), " — %s", notice);
    // The notice may have pushed n past the end; then there is no room left and the notes are
    // dropped.
    if (n >= 0 && std::size_t(n) < sizeof composed)
        std::snprintf(composed + n, sizeof composed - std::size_t(n), "%s", facts.notes);
    return composed;
}

void window_title_reset(TitleFactsSource source)
{
    facts_source = source;
    // An empty shown_title differs from any composed text, so the next refresh gives the window
    // its title again.
    shown_title[0] = '\0';
    notice[0] = '\0';
    last_refresh_ms = clock_ms();
}

void window_title_refresh()
{
    last_refresh_ms = clock_ms();
    window_title_compose();
    if (std::strcmp(composed, shown_title) != 0) {
        std::memcpy(shown_title, composed, sizeof shown_title);
        window_set_title(shown_title);
    }
}

void window_title_tick()
{
    std::uint32_t now = clock_ms();
    bool notice_ended = notice[0] != '\0' && !notice_running(now);
    // Cleared before the refresh, or every later tick would find the notice ended and refresh
    // again.
    if (notice_ended)
        notice[0] = '\0';
    if (notice_ended || now - last_refresh_ms >= WINDOW_TITLE_EVERY_MS)
        window_title_refresh();
}

void window_title_withdraw(NoticeTopic topic)
{
    // A notice on another topic stays: withdrawing NOTICE_SLOT leaves a NOTICE_OTHER one showing.
    if (notice[0] == '\0' || notice_topic != topic)
        return;
    notice[0] = '\0';
    window_title_refresh();
}

void window_title_notice(const char* utf8, NoticeTopic topic)
{
    copy_whole_characters(notice, sizeof notice, utf8);
    notice_topic = topic;
    // The end time must be set before the refresh, since composing shows the notice only while
    // this time lies ahead.
    notice_until_ms = clock_ms() + NOTICE_MS;
    window_title_refresh();
}
