// The field as the program gives it to other Life programs: the one RLE
// text that `life-slot export` writes and the page downloads and puts in
// its links, so that a field leaves by either way as the same file.
#pragma once
#include <string>

#include "life/field.h"

// RLE of f's live box (whole: of the whole 100 x 100 field) under the rule
// of the switches on the program's torus, "RedGreen-TwoRaces-Turbo:T100,100"
// and the like; a field of red cells alone is written two-state under
// TWO_STATE_RULE (pattern_write.h), which all four settings agree with.
std::string field_export_rle(const Field f, bool two_races, bool turbo, bool whole);
