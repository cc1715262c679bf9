// A PNG file's compression from zlib.
#include "platform/png_deflate.h"

#include <zlib.h>

std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw)
{
    // The best compression with zlib's largest state: the smallest files of
    // the screens the program writes (memory is no concern at this size).
    z_stream z{};
    std::vector<std::uint8_t> out;
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    out.resize(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(status == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}
