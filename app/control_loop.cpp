// The control panel and its loop.
#include "app/control_loop.h"

void control_loop() {}
