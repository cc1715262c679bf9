// What each byte of a grid becomes when bits are turned back into bytes.
#pragma once
#include <cstdint>

// Byte k becomes value_a where bit k of a is set, OR-ed with value_b where
// bit k of b is set, OR-ed with kept[k] where bit k of keep is set; 0 where
// none is. A null bit string sets nothing. With changed, bit k of changed
// tells whether byte k of the grid written was changed. unpack_planes takes
// whole planes; the code for each instruction set gets the same strings
// from their cells' first word on.
struct ByteRule {
    const std::uint64_t* a = nullptr;
    std::uint8_t value_a = 0;
    const std::uint64_t* b = nullptr;
    std::uint8_t value_b = 0;
    const std::uint64_t* keep = nullptr;
    const std::uint8_t* kept = nullptr;
    std::uint64_t* changed = nullptr;
};
