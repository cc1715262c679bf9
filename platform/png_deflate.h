// The compression a PNG file needs: its zlib stream. zlib gives it on the
// desktop. The page's program takes it from the browser
// (platform/web/web_png_compress.cpp), whose compression answers later:
// there the call suspends the program until it has, so it is made from the
// program's own flow, never from a call of the page's script into the
// program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The zlib stream of raw, compressed for the smallest file; empty when no
// compressor is at hand.
std::vector<std::uint8_t> png_zlib_stream(const std::vector<std::uint8_t>& raw);

