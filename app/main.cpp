// The entry procedure: the command line, start-up, the control loop, shutdown.
#include <cstdio>

#include "app/control_loop.h"
#include "app/options.h"
#include "app/pace.h"
#include "app/startup.h"

int main(int argc, char** argv, char**)
{
    Options options;
    OptionsOutcome outcome = options_read(argc, argv, options, stdout, stderr);
    if (outcome != OPTIONS_START)
        return options_exit_status(outcome);
    pace = options.pace;
    start_up();
    control_loop();
    shut_down();
    return 0;
}
