// Counting a field's cells by what they hold.
#pragma once
#include "life/field.h"

struct Census {
    long live = 0;   // every cell that is not EMPTY
    long red = 0;
    long green = 0;
    long other = 0;  // live cells of any byte but RED and GREEN (only other programs write them)
};

Census census(const Field f);
