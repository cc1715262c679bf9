// Pattern files compressed with gzip (".rle.gz", as Golly writes them): the
// bytes unpacked before the readers see them.
#pragma once
#include <cstddef>
#include <string>

// Whether the bytes begin as a gzip file does (1F 8B).
bool is_gzip(const char* bytes, std::size_t size);

// Unpacks the gzip file's first member into out, at most limit bytes. False
// when the bytes are not a whole, sound gzip member (a bad header, a fault in
// the deflate data, a wrong length or checksum) or unpack to more than limit.
bool gunzip(const char* bytes, std::size_t size, std::string& out, std::size_t limit);
