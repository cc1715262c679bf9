// CRC-32 a byte at a time from a table of the 256 byte values' remainders.
#include "platform/crc32.h"

#include <array>

namespace {
constexpr std::array<std::uint32_t, 256> make_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> TABLE = make_table();
}  // namespace

std::uint32_t crc32_of(const std::uint8_t* bytes, std::size_t n, std::uint32_t crc)
{
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i)
        crc = TABLE[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
