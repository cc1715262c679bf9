// The compression a PNG file needs: its zlib stream and its chunks' CRC-32.
// zlib gives both on the desktop. The page's program takes both from the
// browser (platform/web/web_png_compress.cpp), whose compression answers
// later: there these calls suspend the program until it has, so they are
// made from the program's own flow, never from a call of the page's script
// into the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The zlib stream of raw, compressed for the smallest file; empty when no
// compressor is at hand.
std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw);

// The CRC-32 of n bytes, as a chunk ends with, into crc; false when it
// cannot be had (no compressor at hand).
bool png_crc(const std::uint8_t* bytes, std::size_t n, std::uint32_t& crc);
