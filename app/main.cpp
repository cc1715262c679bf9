// The entry procedure: the command line, the remembered settings, the folder
// of the slots, start-up, the control loop, shutdown.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/control_loop.h"
#include "app/startup.h"
#include "config/options.h"
#include "config/pace.h"
#include "config/settings.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "words/words.h"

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
    settings.pace = pace;
    settings.language = language();
    settings_save(settings_file, settings);
}

// The slots (and screenshots) go where --dir or --user-dir says; the
// current folder otherwise.
bool use_slot_folder(const Options& options)
{
    std::string folder = options.dir ? options.dir : "";
    if (options.user_dir) {
        folder = user_data_folder();
        if (folder.empty()) {
            std::fprintf(stderr, "life: %s\n", words().say.no_user_folder);
            return false;
        }
    }
    if (folder.empty() || file_use_folder(folder.c_str()))
        return true;
    const int e = errno;
    std::fprintf(stderr, "life: ");
    std::fprintf(stderr, words().say.folder_unusable, folder.c_str(), error_text(e));
    std::fputc('\n', stderr);
    return false;
}
}  // namespace

int main(int argc, char** argv, char**)
{
    settings_file = settings_path();
    language_set(starting_language(argc, argv, settings_file));
    Options options;
    OptionsOutcome outcome = options_read(argc, argv, options, stdout, stderr);
    if (outcome != OPTIONS_START)
        return options_exit_status(outcome);
    if (!use_slot_folder(options))
        return 1;
    if (!settings_file.empty())
        settings_load(settings_file, settings);
    options_apply(options, settings);
    language_set(settings.language);
    pace = settings.pace;
    display_configure(settings.window);
    std::atexit(keep_settings);
    start_up();
    screen_opened = true;
    control_loop();
    shut_down();
    return 0;
}
