// The entry procedure: start-up, the control loop, shutdown.
#include "app/control_loop.h"
#include "app/startup.h"

int main(int, char**, char**)
{
    start_up();
    control_loop();
    shut_down();
    return 0;
}
