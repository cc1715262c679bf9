// PNG files of indexed pictures: signature, IHDR, PLTE, one IDAT of stored
// (uncompressed) deflate blocks, IEND.
#include "platform/png_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/screen.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc(const std::uint8_t* p, std::size_t n)
{
    static std::uint32_t table[256];
    if (table[1] == 0)
        for (std::uint32_t k = 0; k < 256; ++k) {
            std::uint32_t c = k;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[k] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Length, type, data, and the CRC of type and data.
void put_chunk(Bytes& out, const char* type, const Bytes& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc(out.data() + start, out.size() - start));
}

// The zlib stream of raw in stored blocks of at most 65,535 bytes.
Bytes zlib_stored(const Bytes& raw)
{
    Bytes z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);  // the final block's flag
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}
}  // namespace

bool png_write_indexed(const char* path, int width, int height, const std::uint8_t* indices,
                       const std::uint32_t* palette, int colour_count)
{
    if (width < 1 || height < 1 || width > 1 << 20 || height > 1 << 20 || colour_count < 1 ||
        colour_count > 256)
        return false;
    Bytes raw;  // each row: filter type 0 (none), then its indices
    raw.reserve(std::size_t(height) * (1 + std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = indices + std::size_t(y) * std::size_t(width);
        raw.insert(raw.end(), row, row + width);
    }

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed colour
    put_chunk(file, "IHDR", header);
    Bytes colours;
    for (int i = 0; i < colour_count; ++i)
        for (int shift : {16, 8, 0})
            colours.push_back(static_cast<std::uint8_t>(palette[i] >> shift));
    put_chunk(file, "PLTE", colours);
    put_chunk(file, "IDAT", zlib_stored(raw));
    put_chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !written) {
        std::remove(path);
        return false;
    }
    return true;
}

bool png_write_screen(const char* path)
{
    static std::uint8_t indices[SCREEN_HEIGHT][SCREEN_WIDTH];
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            indices[y][x] = screen_pixels[y][x] & 15;
    return png_write_indexed(path, SCREEN_WIDTH, SCREEN_HEIGHT, &indices[0][0], screen_palette, 16);
}
