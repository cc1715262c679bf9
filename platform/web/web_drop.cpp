// Files dropped onto the page: the page writes each into the in-memory file
// system (platform/web/web_files.js) and names it here.
#include <emscripten/emscripten.h>

#include "platform/drop.h"
#include "platform/web/web_page.h"

extern "C" EMSCRIPTEN_KEEPALIVE void web_file_dropped(const char* path)
{
    drop_push(path);
    web_wake();
}
