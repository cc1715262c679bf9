// Dropped files: taken while the control loop waits, refused otherwise.
#include "app/dropped_file.h"

#include <cstdio>
#include <string>
#include <cstring>

#include "app/window_title.h"
#include "life/field.h"
#include "patterns/pattern.h"
#include "platform/drop.h"
#include "platform/errors.h"
#include "words/words.h"

namespace {
// Holds at most one dropped path between the drop handler, which stores it, and the control loop,
// which later has it loaded into field. The handler refuses a file while listening is off or
// another one waits. dropped_files_start installs the handler; after that the loop switches
// listening on just around its wait for input.
bool listening = false;
bool waiting = false;  // a file dropped while listening, not yet loaded
char waiting_path[4096];

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    // "/tmp/glider.rle" gives "glider.rle"; a path that ends in "/" comes back whole, since
    // nothing follows its last slash.
    return slash && slash[1] ? slash + 1 : path;
}

// "«glider.rle» не загружен: <why>" in the title; on standard error the
// whole path and the whole of why (full_why, when the reader says more).
void tell_refusal(const char* path, const char* why, const char* full_why = nullptr)
{
    char line[4800];
    std::snprintf(line, sizeof line, words().say.drop_not_loaded, path, full_why ? full_why : why);
    std::fprintf(stderr, "life: %s\n", line);
    char name[208];
    std::snprintf(name, sizeof name, "%.200s", base_name(path));
    char text[512];
    std::snprintf(text, sizeof text, words().say.drop_not_loaded, name, why);
    window_title_notice(text);
}

void on_drop(const char* path)
{
    if (!listening) {
        tell_refusal(path, words().say.drop_while_busy);
        return;
    }
    if (waiting) {
        tell_refusal(path, words().say.drop_one_at_a_time);
        return;
    }
    std::snprintf(waiting_path, sizeof waiting_path, "%s", path);
    waiting = true;
}

// Why a pattern file was not read, in the program's words.
void tell_unread(const char* path, const PatternError& e)
{
    const MessageWords& say = words().say;
    char why[160];
    const char* text = nullptr;
    switch (e.kind) {
    case PATTERN_MALFORMED: std::snprintf(why, sizeof why, say.drop_malformed, e.line, e.column); break;
    case PATTERN_TOO_LARGE: text = say.drop_too_large; break;
    case PATTERN_NOT_A_PATTERN: text = say.drop_not_a_pattern; break;
    case PATTERN_EMPTY: text = say.drop_empty; break;
    case PATTERN_FILE_TOO_LARGE: text = say.drop_file_too_large; break;
    case PATTERN_DIRECTORY: text = say.drop_directory; break;
    case PATTERN_NOT_REGULAR: text = say.drop_not_regular; break;
    case PATTERN_UNREADABLE: text = error_text(e.system_error); break;
    }
    if (text)
        std::snprintf(why, sizeof why, "%s", text);
    // On standard error the reader's own message says it all (once): after
    // the place of a fault, or in place of the title's short words.
    char full[600];
    if (e.kind == PATTERN_MALFORMED)
        std::snprintf(full, sizeof full, "%s: %s", why, e.message);
    else
        std::snprintf(full, sizeof full, "%s", e.kind == PATTERN_UNREADABLE || !e.message[0] ? why : e.message);
    tell_refusal(path, why, full);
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
    pattern_origin(pattern, left, top);
    pattern_place(pattern, left, top, race, field);
    char name[208], text[1024], warning[600];
    std::snprintf(name, sizeof name, "%.200s", base_name(waiting_path));
    if (pattern_warning(pattern, warning, sizeof warning)) {
        // Loaded all the same: the cells are what the file says.
        std::snprintf(text, sizeof text, words().say.drop_loaded_but, waiting_path, warning);
        std::fprintf(stderr, "life: %s\n", text);
        std::snprintf(text, sizeof text, words().say.drop_loaded_but, name, warning);
    } else {
        std::snprintf(text, sizeof text, words().say.drop_loaded, name);
    }
    window_title_notice(with_comments(text, pattern).c_str());
    return true;
}

std::string with_comments(const char* notice, const Pattern& p)
{
    std::string text = notice;
    if (p.comments[0] != '\0')
        text += std::string(" — ") + p.comments;
    return text;
}
