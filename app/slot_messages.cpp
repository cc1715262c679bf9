// Messages for the slot commands' failures.
#include "app/slot_messages.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "app/window_title.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {
bool is_folder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string slot_path(int slot)
{
    char path[4096];
    return file_path(slot_file_names[slot], path, sizeof path) ? path : slot_file_names[slot];
}

// Why the operation failed, in the words of a user who sees the folder.
std::string reason(const SlotOutcome& o)
{
    const std::string name = slot_file_names[o.slot];
    if (o.result.fault == SLOT_NOT_REGULAR)
        return is_folder(slot_path(o.slot).c_str()) ? "на месте файла " + name + " папка"
                                                    : name + " — не обычный файл";
    if (o.result.error == ENOENT) {
        if (!o.save)
            return "файла " + name + " нет";
        std::string folder = *file_folder() ? file_folder() : ".";
        return "нет папки " + folder;
    }
    return error_text(o.result.error);
}
}  // namespace

std::string slot_message(const SlotOutcome& o)
{
    if (o.slot < 0)
        return "";
    const std::string number = std::to_string(o.slot + 1);
    if (o.result.fault != SLOT_OK)
        return std::string(o.save ? "Не удалось сохранить поле " : "Не удалось загрузить поле ") +
               number + ": " + reason(o);
    if (o.save && o.result.warning != 0)
        return "Поле " + number + " сохранено, но, может быть, ещё не на диске: " +
               error_text(o.result.warning);
    if (!o.save && o.result.bytes < SLOT_FILE_SIZE)
        return "Поле " + number + ": в файле " + slot_file_names[o.slot] + " только " +
               std::to_string(o.result.bytes) + " байт из 10 000, загружено, что было";
    return "";
}

void report_slot_outcome(const SlotOutcome& outcome)
{
    std::string message = slot_message(outcome);
    if (message.empty()) {
        if (outcome.slot >= 0)  // a whole save or load: older slot news is stale
            window_title_withdraw(NOTICE_SLOT);
        return;
    }
    std::fprintf(stderr, "life: %s (%s)\n", message.c_str(),
                 slot_path(outcome.slot).c_str());
    window_title_notice(message.c_str(), NOTICE_SLOT);
}
