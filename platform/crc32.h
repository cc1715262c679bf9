// CRC-32 as gzip, zlib and PNG reckon it (polynomial 0xEDB88320, start and
// final inversion), by one table: the same in the window and the page.
#pragma once
#include <cstddef>
#include <cstdint>

// The CRC-32 of n bytes, carried on from crc (0 to start).
std::uint32_t crc32_of(const std::uint8_t* bytes, std::size_t n, std::uint32_t crc = 0);
