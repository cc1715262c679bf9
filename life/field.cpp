// The two grids and the utilities on them.
#include "life/field.h"

#include <cstring>

alignas(64) Field field;
alignas(64) Field shown;

void clear_shown() { std::memset(shown, EMPTY, sizeof shown); }
void copy_field_to_shown() { std::memcpy(shown, field, sizeof shown); }
void clear_field() { std::memset(field, EMPTY, sizeof field); }
