// What the window's title shows of the program's state: the step count the
// view shows, the pace and the time notes.
#pragma once
#include "app/window_title.h"

// The source start-up gives the title (window_title_reset).
void gather_title_facts(TitleFacts& facts);
