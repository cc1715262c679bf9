// The language the program speaks, chosen once at start.
#include "words/words.h"

#include <cstring>

// Rows follow the enum's order; one left out would still compile, as a null pointer.
const Words* const LANGUAGES[LANGUAGE_COUNT] = {&words_ru, &words_en};

namespace {
Language spoken = LANGUAGE_RU;
}  // namespace

Language language() { return spoken; }

// LANGUAGE_COUNT or above falls back to Russian, so words() can index LANGUAGES without a check.
void language_set(Language l) { spoken = l < LANGUAGE_COUNT ? l : LANGUAGE_RU; }

const Words& words() { return *LANGUAGES[spoken]; }

// The match is exact, case included; on false, out keeps its old value.
bool language_of_text(const char* text, Language& out)
{
    for (int l = 0; l < LANGUAGE_COUNT; ++l)
        if (std::strcmp(text, LANGUAGES[l]->code) == 0) {
            out = static_cast<Language>(l);
            return true;
        }
    return false;
}

const char* language_text(Language l) { return LANGUAGES[l < LANGUAGE_COUNT ? l : LANGUAGE_RU]->code; }
