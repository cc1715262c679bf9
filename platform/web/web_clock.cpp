// The browser's monotonic clock behind clock_ms and the poll's timing, less
// the time the page was hidden: a run paused in a hidden tab goes on where it
// stopped, without making up the generations it would have computed.
#include <emscripten/emscripten.h>

#include "platform/clock.h"
#include "platform/web/web_page.h"

double web_now_ms() { return emscripten_get_now() - web.paused_ms; }

double web_clock_now() { return emscripten_get_now(); }

std::uint32_t clock_ms() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(web_now_ms())); }
