// The hash a census looks its generations up by, made with each plane's
// cells counted in one pass over the planes.
//
// Each column word is offset by a key of its own (exclusive or), the words
// of each of eight lanes (slot % 8) summed, and the lanes mixed. That is
// cheaper than the engine's field_hash and weaker: two different fields
// collide more often (a cell moved eight columns along its row may give
// the same sum). The census's look for repeats believes a hash only after
// comparing the fields themselves (slot_tool/census_repeats.h), so a
// collision costs the census a comparison, never a line.
#pragma once
#include "life/bit_field.h"
#include "life/field_hash.h"

struct CountedHash {
    FieldHash hash;  // empty and green_empty from the counts, exactly
    int red = 0, green = 0;
};

// The hash and counts of cells; red_only: its green plane is known to be
// empty (it is then not read, green 0; the hash is the same either way).
// Every instruction set gives the same values.
using CensusHashing = CountedHash (*)(const BitField& cells, bool red_only);
// The one for the instruction set the engine uses now (life/planes.h).
CensusHashing census_hashing();
// The plain one, beside which the others are tested.
CountedHash census_hash_plain(const BitField& cells, bool red_only);
