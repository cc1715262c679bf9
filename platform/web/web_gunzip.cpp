// gzip in the page: the page unpacks a dropped gzip file with the browser's
// DecompressionStream before the program reads it (web_files.js), so the
// bytes that reach the program still packed are those the page could not
// unpack; it says why (web_gunzip_refusal).
#include <emscripten/emscripten.h>

#include "platform/gunzip.h"

namespace {
// 2 when the page stopped unpacking at the limit, 1 when the file is damaged.
EM_JS(int, web_gunzip_refusal, (), { return Module.gunzipRefusal === 'large' ? 2 : 1; });
}  // namespace

Gunzipped gunzip(const char*, std::size_t, std::string& out, std::size_t)
{
    out.clear();
    if (web_gunzip_refusal() == 2)
        return {GUNZIP_TOO_LARGE, nullptr};
    return {GUNZIP_DAMAGED, nullptr};
}
