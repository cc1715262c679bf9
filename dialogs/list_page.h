// A list to choose from in the white box over the view, a page at a time:
// the library of patterns.
#pragma once
#include "platform/window.h"

// What the page shows: lines (code page 866) of at most 48 characters, the
// line under the list for the one marked (a note of it), and the words round.
struct ListPage {
    const char* const* lines;
    const char* const* notes;  // one for each line, shown while it is marked
    int count;
    const char* title;
    const char* page_format;  // %d page, %d pages
    const char* prompt;
};

// Shows the list with the pointer and waits for a choice: a click on a
// line, or Enter on the line marked (Up and Down move the mark, Page Up and
// Down a page; a right click turns the page). Escape, or a click outside the
// white box, chooses nothing (-1). The keys come as a dialog's do
// (ui/dialog_keys.h). Called and returning with the pointer hidden; a button
// that chose is waited out.
int list_page(const ListPage& list);

constexpr int LIST_PAGE_LINES = 18;
