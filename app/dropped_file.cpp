// Dropped files: taken while the control loop waits, refused otherwise.
#include "app/dropped_file.h"

#include <cstdio>
#include <cstring>

#include "app/window_title.h"
#include "life/field.h"
#include "patterns/pattern.h"
#include "platform/drop.h"
#include "platform/errors.h"

namespace {
bool listening = false;
bool waiting = false;  // a file dropped while listening, not yet loaded
char waiting_path[4096];

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

// "«glider.rle» не загружен: <why>" in the title; on standard error the
// whole path, and the details of the format when there are any.
void tell_refusal(const char* path, const char* why, const char* details)
{
    std::fprintf(stderr, "life: «%s» не загружен: %s%s%s\n", path, why, details ? ": " : "", details ? details : "");
    char text[512];
    std::snprintf(text, sizeof text, "«%.200s» не загружен: %s", base_name(path), why);
    window_title_notice(text);
}

void on_drop(const char* path)
{
    if (!listening) {
        tell_refusal(path, "файл принимается, только когда не идёт запуск и не открыт диалог", nullptr);
        return;
    }
    if (waiting) {
        tell_refusal(path, "за раз загружается один файл", nullptr);
        return;
    }
    std::snprintf(waiting_path, sizeof waiting_path, "%s", path);
    waiting = true;
}

// Why a pattern file was not read, in the program's words.
void tell_unread(const char* path, const PatternError& e)
{
    char why[128];
    switch (e.kind) {
    case PATTERN_MALFORMED:
        std::snprintf(why, sizeof why, "ошибка в строке %d, столбце %d", e.line, e.column);
        break;
    case PATTERN_TOO_LARGE: std::snprintf(why, sizeof why, "образец больше поля 100 × 100"); break;
    case PATTERN_NOT_A_PATTERN: std::snprintf(why, sizeof why, "это не файл образца"); break;
    case PATTERN_EMPTY: std::snprintf(why, sizeof why, "файл пуст"); break;
    case PATTERN_FILE_TOO_LARGE: std::snprintf(why, sizeof why, "файл слишком велик для образца"); break;
    case PATTERN_DIRECTORY: std::snprintf(why, sizeof why, "это папка"); break;
    case PATTERN_NOT_REGULAR: std::snprintf(why, sizeof why, "это не обычный файл"); break;
    case PATTERN_UNREADABLE: std::snprintf(why, sizeof why, "%s", error_text(e.system_error)); break;
    }
    tell_refusal(path, why, e.kind == PATTERN_UNREADABLE ? nullptr : e.message);
}
}  // namespace

void dropped_files_start() { drop_set_handler(on_drop); }

void dropped_files_listen(bool on) { listening = on; }

bool dropped_file_waiting() { return waiting; }

bool dropped_file_load(std::uint8_t race)
{
    if (!waiting)
        return false;
    waiting = false;
    static Pattern pattern;
    PatternError error;
    if (!pattern_read_file(waiting_path, pattern, error)) {
        tell_unread(waiting_path, error);
        return false;
    }
    int left, top;
    pattern_centre(pattern, left, top);
    pattern_place(pattern, left, top, race, field);
    char text[512];
    std::snprintf(text, sizeof text, "«%.200s» загружен", base_name(waiting_path));
    window_title_notice(text);
    return true;
}
