// The four grids and the utilities on them.
#include "life/field.h"

#include <cstring>

Field field;
Field shown;
Field next_field;
Field active;

void clear_shown() { std::memset(shown, EMPTY, sizeof shown); }
void copy_field_to_shown() { std::memcpy(shown, field, sizeof shown); }
void clear_field() { std::memset(field, EMPTY, sizeof field); }
