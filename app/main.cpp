// The entry procedure: the command line, the remembered settings, start-up,
// the control loop, shutdown.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/control_loop.h"
#include "app/options.h"
#include "app/pace.h"
#include "app/settings.h"
#include "app/startup.h"

namespace {
std::string settings_file;
Settings settings;
bool screen_opened = false;

// Runs however the program ends after its screen opened: Exit, a closed
// window, SIGTERM.
void keep_settings()
{
    if (!screen_opened || settings_file.empty())
        return;
    settings.window = display_settings();
    settings_save(settings_file, settings);
}
}  // namespace

int main(int argc, char** argv, char**)
{
    Options options;
    OptionsOutcome outcome = options_read(argc, argv, options, stdout, stderr);
    if (outcome != OPTIONS_START)
        return options_exit_status(outcome);
    pace = options.pace;
    settings_file = settings_path();
    if (!settings_file.empty())
        settings_load(settings_file, settings);
    display_configure(settings.window);
    std::atexit(keep_settings);
    start_up();
    screen_opened = true;
    control_loop();
    shut_down();
    return 0;
}
