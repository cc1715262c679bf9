// What the user reads when Save or Load goes wrong: one line on standard
// error and the same words in the window's title for a few seconds. The
// screen itself stays as the dialogs leave it.
#pragma once
#include <string>

#include "dialogs/slots.h"

// The message for an outcome, without the program's name ("" when there is
// nothing to say: a whole save or load, or "Отменить"). The number is the
// field's as its button shows it: "поле 3" is slot 2, "save2.dat".
std::string slot_message(const SlotOutcome& outcome);

// Says the message of an outcome, if any: on standard error with the file's
// path, and as a title notice. A whole save or load takes away a notice left
// by an earlier one.
void report_slot_outcome(const SlotOutcome& outcome);
