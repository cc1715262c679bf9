// The hash the history finds equal generations by: of a field in column
// planes (life/bit_field.h), the same whichever way the generation was
// recorded. Equal fields give equal hashes; two different fields collide
// with a chance of about 2^-32, and the history compares whole fields
// before it believes a hash.
#pragma once
#include <cstdint>

struct BitField;

struct FieldHash {
    std::uint64_t hash = 0;
    bool empty = false;  // no cell set in either plane
};

// The hash of cells; red_only: its green plane is known to be empty (it is
// then not read).
FieldHash field_hash(const BitField& cells, bool red_only);
