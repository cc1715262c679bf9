// A PNG file's compression in the page, from the browser: its
// CompressionStream writes the zlib stream ('deflate'), and the CRC-32 of a
// chunk is the one a 'gzip' stream of the chunk ends with (gzip's CRC-32 is
// PNG's: the same polynomial, start and final inversion). The browser
// answers later: each call suspends the program until it has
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

bool png_crc(const std::uint8_t* bytes, std::size_t n, std::uint32_t& crc)
{
    return web_crc32(bytes, n, &crc) != 0;
}
