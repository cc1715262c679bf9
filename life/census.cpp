// Counting a field's cells by what they hold.
#include "life/census.h"

Census census(const Field f)
{
    Census c;
    for (int k = 0; k < FIELD_CELLS; ++k) {
        std::uint8_t cell = f[k];
        c.live += cell != EMPTY;
        c.red += cell == RED;
        c.green += cell == GREEN;
    }
    c.other = c.live - c.red - c.green;
    return c;
}
