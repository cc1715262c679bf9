// What each byte of a grid becomes when bits are turned back into bytes.
#pragma once
#include <cstdint>

// Byte k becomes value_a where bit k of a is set, OR-ed with value_b where
// bit k of b is set, OR-ed with kept[k] where bit k of keep is set; 0 where
// none is. A null bit string sets nothing. With marks, byte k of marks_out
// becomes 1 where bit k of marks is set and 0 elsewhere, in the same pass
// (a turbo step's active). With changed, bit k of changed tells whether
// byte k of the second grid written (second_grid: a step's field) was changed.
// unpack_planes takes whole planes; the code for each instruction set gets
// the same strings from their cells' first word on.
struct ByteRule {
    const std::uint64_t* a = nullptr;
    std::uint8_t value_a = 0;
    const std::uint64_t* b = nullptr;
    std::uint8_t value_b = 0;
    const std::uint64_t* keep = nullptr;
    const std::uint8_t* kept = nullptr;
    const std::uint64_t* marks = nullptr;
    std::uint8_t* marks_out = nullptr;
    std::uint64_t* changed = nullptr;
};
