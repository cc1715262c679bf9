// The window keys' handler.
#include "app/key_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/pace.h"
#include "app/time_keys.h"
#include "app/window_title.h"
#include "platform/errors.h"
#include "platform/screenshot.h"
#include "words/words.h"

void take_screenshot()
{
    char path[4096], text[4200];
    if (screenshot_write(std::time(nullptr), path, sizeof path)) {
        const char* slash = std::strrchr(path, '/');
        std::snprintf(text, sizeof text, words().say.screenshot_notice, slash ? slash + 1 : path);
        std::fprintf(stderr, "life: ");
        std::fprintf(stderr, words().say.screenshot_written, path);
        std::fputc('\n', stderr);
    } else {
        std::snprintf(text, sizeof text, words().say.screenshot_failed, error_text(errno));
        std::fprintf(stderr, "life: %s\n", text);
    }
    window_title_notice(text);
}

void run_key_command(WindowKey key)
{
    if (key == WINDOW_KEY_SCREENSHOT)
        take_screenshot();
    else if (pace_key(key))
        window_title_refresh();
    time_key(key);  // the time keys, and any key on the key page
}
