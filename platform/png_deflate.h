// The compression a PNG file needs: its zlib stream and its chunks' CRC-32.
// zlib gives both on the desktop; the page's program, built without it,
// brings its own (platform/web/web_png_deflate.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The zlib stream of raw, compressed for the smallest file.
std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw);

// The CRC-32 of n bytes, as a chunk ends with.
std::uint32_t png_crc(const std::uint8_t* bytes, std::size_t n);
