// The window program's two writers without a window, for the writers' table
// (tests/writers/targets_test.sh):
//   write_probe screenshot FOLDER   a screenshot taken at 2026-12-21 01:55:00 UTC
//                                   into FOLDER, said as F12 says it (a missing
//                                   FOLDER: one removed while the program ran)
//   write_probe settings PATH       a start and an exit with the settings file
//                                   PATH, the window left at 1000 x 700
//   write_probe screenshots FOLDER  screenshots into FOLDER until killed (says "ready"
//                                   on standard output once the first is written)
// The status is 0 when the file was written, 1 when not.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/key_commands.h"
#include "app/startup.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"

namespace {
constexpr std::time_t TAKEN = 1'797'818'100;

// The program's folder is FOLDER; one that is missing is gone by the time
// of the screenshot (the program makes its folder at start).
void start_screen(const char* folder)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct stat st;
    const bool existed = stat(folder, &st) == 0;
    if (!file_use_folder(folder))
        std::exit(1);
    if (!existed)
        rmdir(folder);
    headless_reset();
    start_up();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    if (std::strcmp(argv[1], "screenshot") == 0) {
        start_screen(argv[2]);
        return take_screenshot_at(TAKEN) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "screenshots") == 0) {
        start_screen(argv[2]);
        for (std::uint32_t i = 0;; ++i) {
            screen_pixels[i % SCREEN_HEIGHT][i % SCREEN_WIDTH] ^= 15;  // each one differs
            take_screenshot_at(TAKEN + static_cast<std::time_t>(i % 7));
            if (i == 0) {  // the killer's clock starts here, not at the process's start
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
            }
        }
    }
    if (std::strcmp(argv[1], "settings") == 0) {
        Settings s;
        settings_load(argv[2], s);
        s.window.width = 1000;
        s.window.height = 700;
        return settings_save(argv[2], s) ? 0 : 1;
    }
    return 2;
}
