// The page's clipboard. Text copied goes to the browser's asynchronous
// clipboard (which may refuse without a word: the program keeps its own
// copy). Text pasted arrives with the page's paste event, which writes it
// to a file of the page's memory and gives the program the paste command
// (web/page_commands.cpp): the browser gives a page its clipboard at such an
// event, never at a call.
#include <emscripten.h>

#include <cstdio>

#include "platform/clipboard.h"

namespace {
// Where the paste event leaves the text (platform/web/web_files.js).
constexpr const char* PASTED_PATH = "/pasted/text";
constexpr long PASTED_MOST = 16L << 20;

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
    std::FILE* f = std::fopen(PASTED_PATH, "rb");
    if (!f)
        return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && static_cast<long>(out.size()) < PASTED_MOST)
        out.append(buffer, n);
    std::fclose(f);
    return !out.empty();
}
