// The window keys' handler.
#include "app/key_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/time_keys.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "platform/errors.h"
#include "platform/screenshot.h"
#include "words/words.h"

bool take_screenshot() { return take_screenshot_at(std::time(nullptr)); }

// The title gets the bare file name and standard error the whole path: for "shots/a" the title
// says "a", while a path without a slash is given whole. Both outcomes read path, so it has to be
// filled in on failure too.
bool take_screenshot_at(std::time_t taken)
{
    char path[4096], text[4200];
    const bool written = screenshot_write(taken, path, sizeof path);
    if (written) {
        const char* slash = std::strrchr(path, '/');
        std::snprintf(text, sizeof text, words().say.screenshot_notice, slash ? slash + 1 : path);
        std::fprintf(stderr, "life: ");
        std::fprintf(stderr, words().say.screenshot_written, path);
        std::fputc('\n', stderr);
    } else {
        // errno is read before the calls that follow, as any of them may overwrite it.
        const char* reason = error_text(errno);
        const char* slash = std::strrchr(path, '/');
        std::snprintf(text, sizeof text, words().say.screenshot_failed, slash ? slash + 1 : path, reason);
        std::fprintf(stderr, "life: ");
        std::fprintf(stderr, words().say.screenshot_failed_at, path, reason);
        std::fputc('\n', stderr);
    }
    window_title_notice(text);
    return written;
}

void run_key_command(WindowKey key)
{
    // A match does not end the handler: a screenshot or pace key still goes on to time_key.
    if (key == WINDOW_KEY_SCREENSHOT)
        take_screenshot();
    else if (pace_key(key))
        window_title_refresh();
    time_key(key);  // the time keys, and any key on the key page
}
