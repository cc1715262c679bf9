// The four rule settings under the names other Life programs know them by,
// from the rule files the program ships (data/rules/NAME.rule).
#pragma once

// "RedGreen-OneRace", "RedGreen-OneRace-Turbo", "RedGreen-TwoRaces",
// "RedGreen-TwoRaces-Turbo".
const char* rule_name(bool two_races, bool turbo);

// The torus the rules run on in other programs: ":T100,100" after the name.
extern const char* const TORUS_SUFFIX;
