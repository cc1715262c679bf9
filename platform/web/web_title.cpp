// The window's title, shown by the page under the canvas.
#include "platform/web/web_page.h"
#include "platform/window.h"

void window_set_title(const char* utf8) { web_show_title(utf8); }

void window_say_open(const char* utf8) { web_say_open(utf8); }
