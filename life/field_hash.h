// The hash equal generations are found by: of a field in column planes
// (life/bit_field.h). Equal fields give equal hashes; two different fields
// collide with a chance of about 2^-32, so that a repeat is believed only
// after the fields themselves are compared (life/repeat_finder.h).
#pragma once
#include <cstdint>

struct BitField;

struct FieldHash {
    std::uint64_t hash = 0;
    bool empty = false;        // no cell set in either plane
    bool green_empty = false;  // no cell set in the green plane
};

// The hash of cells; red_only: its green plane is known to be empty (it is
// then not read). Whether it is empty comes with the hash either way: a
// plane is looked at only when its sum is that of an empty one.
FieldHash field_hash(const BitField& cells, bool red_only);
