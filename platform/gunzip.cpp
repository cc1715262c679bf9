// gzip members unpacked by zlib, one after another, to a limit.
#include "platform/gunzip.h"

#include <zlib.h>

Gunzipped gunzip(const char* bytes, std::size_t size, std::string& out, std::size_t limit)
{
    out.clear();
    std::size_t at = 0;
    // Each member: zlib reads its header (its checksum too, when it has one),
    // its deflate data and its trailer, and stops at the member's end.
    do {
        if (!is_gzip(bytes + at, size - at))
            return {GUNZIP_DAMAGED, "bytes after the end of the compressed data"};
        z_stream z{};
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)  // 16: a gzip header, and no other
            return {GUNZIP_DAMAGED, "zlib could not start"};
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes + at));
        z.avail_in = static_cast<uInt>(size - at);
        int status = Z_OK;
        while (status == Z_OK) {
            unsigned char piece[1 << 16];
            z.next_out = piece;
            z.avail_out = sizeof piece;
            status = inflate(&z, Z_NO_FLUSH);
            const std::size_t n = sizeof piece - z.avail_out;
            if (out.size() + n > limit) {
                inflateEnd(&z);
                return {GUNZIP_TOO_LARGE, nullptr};
            }
            out.append(reinterpret_cast<const char*>(piece), n);
        }  // Z_BUF_ERROR: no progress with room to write, so the input ended inside the member
        const char* why = status == Z_STREAM_END ? nullptr : z.msg ? z.msg : "the compressed data is cut short";
        at = size - z.avail_in;
        inflateEnd(&z);
        if (why)
            return {GUNZIP_DAMAGED, why};
    } while (at < size);
    return {GUNZIP_DONE, nullptr};
}
