// Screen memory as a PNG file: 8-bit RGB, stored (uncompressed) deflate blocks.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/screen.h"

namespace {
// Writes the palette-indexed screen memory to disk as a PNG. headless_write_png first builds the
// complete pixel stream in memory, then wraps it in a zlib stream of stored blocks, and chunk
// frames each piece with its length and CRC. The shared table has to be filled before crc runs, so
// every write starts by filling it.
std::uint32_t crc_table[256];

void make_crc_table()
{
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc_table[n] = c;
    }
}

std::uint32_t crc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::FILE* f, const char* type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> body(type, type + 4);
    // The CRC covers the four type letters and the data, but not the length, so these two are
    // joined first.
    body.insert(body.end(), data.begin(), data.end());
    std::vector<std::uint8_t> len;
    put32(len, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> tail;
    put32(tail, crc(body.data(), body.size()));
    std::fwrite(len.data(), 1, len.size(), f);
    std::fwrite(body.data(), 1, body.size(), f);
    std::fwrite(tail.data(), 1, tail.size(), f);
}
}  // namespace

bool headless_write_png(const char* path)
{
    make_crc_table();
    std::vector<std::uint8_t> raw;  // filter byte 0, then RGB, per row
    raw.reserve(std::size_t(SCREEN_HEIGHT) * (1 + 3 * SCREEN_WIDTH));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        raw.push_back(0);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The mask keeps the palette index within 0..15 whatever the upper bits of the pixel
            // hold.
            std::uint32_t rgb = screen_palette[screen_pixels[y][x] & 15];
            raw.push_back(static_cast<std::uint8_t>(rgb >> 16));
            raw.push_back(static_cast<std::uint8_t>(rgb >> 8));
            raw.push_back(static_cast<std::uint8_t>(rgb));
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums below 65521, so b
    // fits the upper 16 bits.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block gives its length in 16 bits, hence pieces of at most 65535 bytes; just the
    // piece that reaches the end of raw carries the final flag 1.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length's complement follows it, low byte first too: n = 65535 is stored as FF FF 00
        // 00.
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
    }
    put32(z, (b << 16) | a);

    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, 8, f);
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, SCREEN_WIDTH);
    put32(ihdr, SCREEN_HEIGHT);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(f, "IHDR", ihdr);
    chunk(f, "IDAT", z);
    chunk(f, "IEND", {});
    return std::fclose(f) == 0;
}
