// Files compressed with gzip (Golly's ".rle.gz"), unpacked whole: every
// member, one after another, as gzip and zcat read them. zlib unpacks them
// in the window and in life-slot; in the page the browser has unpacked a
// dropped file before the program reads it (platform/web/web_files.js).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Whether the bytes begin as a gzip member does (1F 8B, then 08 for deflate).
inline bool is_gzip(const char* bytes, std::size_t size)
{
    return size >= 3 && static_cast<unsigned char>(bytes[0]) == 0x1F && static_cast<unsigned char>(bytes[1]) == 0x8B &&
           bytes[2] == 8;
}

enum GunzipOutcome : std::uint8_t {
    GUNZIP_DONE,
    GUNZIP_DAMAGED,    // a bad header or checksum, a fault in the data, cut short, or bytes after a member
    GUNZIP_TOO_LARGE,  // more than the limit unpacked: refused without unpacking the rest
};

struct Gunzipped {
    GunzipOutcome outcome = GUNZIP_DONE;
    const char* why = nullptr;  // what is damaged, in the decoder's words, when it says
};

// Unpacks every member of the gzip file into out, at most limit bytes, and
// never holds more than limit and one piece besides.
Gunzipped gunzip(const char* bytes, std::size_t size, std::string& out, std::size_t limit);
