// The page's clipboard: text written through the browser's asynchronous
// clipboard (it may refuse without a word: the program keeps its own copy);
// reading waits for the page's paste event, which hands text over as a drop.
#include <emscripten.h>

#include "platform/clipboard.h"

namespace {
EM_JS(int, web_clipboard_write, (const char* text), {
    try {
        if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
        navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool clipboard_put(const std::string& text) { return web_clipboard_write(text.c_str()) != 0; }

bool clipboard_get(std::string& out)
{
    out.clear();
    return false;
}
