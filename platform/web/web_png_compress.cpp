// A PNG file's compression in the page, from the browser: its
// CompressionStream writes the zlib stream ('deflate'). The browser answers
// later: the call suspends the program until it has
// (platform/web/web_library.js).
#include "platform/png_deflate.h"
#include "platform/web/web_page.h"

std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw)
{
    const int size = web_deflate(raw.data(), raw.size());
    std::vector<std::uint8_t> stream(size > 0 ? std::size_t(size) : 0);
    if (size > 0)
        web_deflated_take(stream.data());
    return stream;
}
