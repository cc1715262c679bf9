// Messages for the slot commands' failures.
#include "app/slot_messages.h"

#include <cerrno>
#include <cstdio>

#include "app/window_title.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "words/words.h"

namespace {
// Puts the outcome of a slot's save or load into words and shows them. report_slot_outcome asks
// slot_message for the line, which takes the cause of a failure from reason; an empty line means
// nothing is printed. The slot number indexes slot_file_names unchecked in slot_path and reason,
// so a negative one has to be sorted out before either is called.
std::string slot_path(int slot)
{
    char path[4096];
    return file_path(slot_file_names[slot], path, sizeof path) ? path : slot_file_names[slot];
}

// Why the operation failed, in the words of a user who sees the folder.
std::string reason(const SlotOutcome& o)
{
    const MessageWords& say = words().say;
    const char* name = slot_file_names[o.slot];
    char text[4200];
    if (o.result.fault == SLOT_NOT_REGULAR)
        std::snprintf(text, sizeof text,
                      file_is_folder(slot_path(o.slot).c_str()) ? say.slot_folder_in_place : say.slot_not_regular,
                      name);
    else if (o.result.error == ENOENT && !o.save)
        std::snprintf(text, sizeof text, say.slot_missing, name);
    else if (o.result.error == ENOENT)
        std::snprintf(text, sizeof text, say.slot_no_folder, *file_folder() ? file_folder() : ".");
    else
        return error_text(o.result.error);
    return text;
}
}  // namespace

std::string slot_message(const SlotOutcome& o)
{
    // No slot was chosen, so the other fields are not looked at.
    if (o.slot < 0)
        return "";
    const MessageWords& say = words().say;
    char text[4400];
    // A failure comes first; after it a warning matters only for a save and a short byte count
    // only for a load. Slots count from 0, so slot 2 is shown as 3.
    if (o.result.fault != SLOT_OK)
        std::snprintf(text, sizeof text, o.save ? say.slot_not_saved : say.slot_not_loaded, o.slot + 1,
                      reason(o).c_str());
    else if (o.save && o.result.warning != 0)
        std::snprintf(text, sizeof text, say.slot_saved_not_on_disk, o.slot + 1,
                      error_text(o.result.warning));
    else if (!o.save && o.result.bytes < SLOT_FILE_SIZE)
        std::snprintf(text, sizeof text, say.slot_short, o.slot + 1, slot_file_names[o.slot],
                      static_cast<long>(o.result.bytes));
    else
        return "";
    return text;
}

void report_slot_outcome(const SlotOutcome& outcome)
{
    std::string message = slot_message(outcome);
    if (message.empty()) {
        // A negative slot leaves an earlier notice standing.
        if (outcome.slot >= 0)  // a whole save or load: older slot news is stale
            window_title_withdraw(NOTICE_SLOT);
        return;
    }
    std::fprintf(stderr, "life: %s (%s)\n", message.c_str(),
                 slot_path(outcome.slot).c_str());
    window_title_notice(message.c_str(), NOTICE_SLOT);
}
