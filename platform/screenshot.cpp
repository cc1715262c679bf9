// Screenshots under names that never replace a file: the picture is written
// whole into a temporary file first and only then given its name.
#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "platform/screen.h"

namespace {
// More screenshots than this in one second of names means something is wrong.
constexpr int MOST_TRIES = 1000;
// The temporary files of every screenshot are named after this, so that the
// next screenshot in the folder finds what a killed one left.
constexpr char TEMP_BASE[] = "life.png";

// The name of the n-th try (1 ...) for the stamp, in the program's folder.
bool name_for(const char* stamp, int n, char* path, std::size_t path_size)
{
    char name[64];
    if (n == 1)
        std::snprintf(name, sizeof name, "life-%s.png", stamp);
    else
        std::snprintf(name, sizeof name, "life-%s-%d.png", stamp, n);
    return file_path(name, path, path_size);
}
}  // namespace

bool screenshot_write(std::time_t taken, char* path, std::size_t path_size)
{
    if (path_size > 0)
        path[0] = '\0';
    std::tm local{};
    localtime_r(&taken, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    if (!name_for(stamp, 1, path, path_size)) {
        errno = ENAMETOOLONG;
        return false;
    }
    FileDraft draft;
    ReplaceResult r = file_draft_begin_new(file_folder(), TEMP_BASE, draft);
    if (r.fault != REPLACE_OK) {
        errno = r.error;
        return false;
    }
    screen_settle();  // the picture as a present would show it
    if (!png_write_screen_to(draft.fd)) {
        file_draft_discard(draft);
        return false;
    }
    for (int n = 1; n <= MOST_TRIES; ++n) {
        if (!name_for(stamp, n, path, path_size)) {
            file_draft_discard(draft);
            name_for(stamp, 1, path, path_size);
            errno = ENAMETOOLONG;
            return false;
        }
        r = file_draft_place(draft, path);
        if (r.fault == REPLACE_OK)
            return true;  // a failed flush after that: the picture is there all the same
        if (r.error != EEXIST) {
            errno = r.error;
            return false;
        }
    }
    file_draft_discard(draft);
    errno = EEXIST;
    return false;
}
