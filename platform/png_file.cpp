// PNG files of indexed pictures: signature, IHDR, PLTE, one IDAT, IEND; the
// compression is platform/png_deflate.h's, the chunks' CRC platform/crc32.h's.
#include "platform/png_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/crc32.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/png_deflate.h"
#include "platform/screen.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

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
    put32(out, crc32_of(out.data() + start, out.size() - start));
}

// The whole file of a picture whose sizes png_write_indexed has checked;
// empty when the compression failed.
Bytes encode(int width, int height, const std::uint8_t* indices, const std::uint32_t* palette,
             int colour_count)
{
    // Each row: filter type 2 (each byte less the one above it), then its
    // indices so filtered; rows that repeat the one above become zeros.
    Bytes raw;
    raw.reserve(std::size_t(height) * (1 + std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(2);
        const std::uint8_t* row = indices + std::size_t(y) * std::size_t(width);
        const std::uint8_t* above = y > 0 ? row - width : nullptr;
        for (int x = 0; x < width; ++x)
            raw.push_back(static_cast<std::uint8_t>(row[x] - (above ? above[x] : 0)));
    }

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed colour
    Bytes colours;
    for (int i = 0; i < colour_count; ++i)
        for (int shift : {16, 8, 0})
            colours.push_back(static_cast<std::uint8_t>(palette[i] >> shift));
    const Bytes stream = png_zlib_stream(raw);
    if (stream.empty())
        return {};  // the compressor failed: no file
    put_chunk(file, "IHDR", header);
    put_chunk(file, "PLTE", colours);
    put_chunk(file, "IDAT", stream);
    put_chunk(file, "IEND", {});
    return file;
}

bool sizes_fit(int width, int height, int colour_count)
{
    return width >= 1 && height >= 1 && width <= 1 << 20 && height <= 1 << 20 &&
           colour_count >= 1 && colour_count <= 256;
}

// Screen memory's pixels as indices of its 16 colours.
const std::uint8_t* screen_indices()
{
    static std::uint8_t indices[SCREEN_HEIGHT][SCREEN_WIDTH];
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            indices[y][x] = screen_pixels[y][x] & 15;
    return &indices[0][0];
}
}  // namespace

ReplaceResult png_write_indexed(const char* path, int width, int height, const std::uint8_t* indices,
                                const std::uint32_t* palette, int colour_count)
{
    if (!sizes_fit(width, height, colour_count))
        return {REPLACE_SYSTEM, EINVAL, 0};
    const Bytes file = encode(width, height, indices, palette, colour_count);
    if (file.empty())
        return {REPLACE_SYSTEM, ENOMEM, 0};  // the compressor failed (zlib only for want of memory)
    return file_replace(path, file.data(), file.size());
}

ReplaceResult png_write_screen(const char* path)
{
    return png_write_indexed(path, SCREEN_WIDTH, SCREEN_HEIGHT, screen_indices(), screen_palette, 16);
}

bool png_write_screen_to(int fd)
{
    const Bytes file = encode(SCREEN_WIDTH, SCREEN_HEIGHT, screen_indices(), screen_palette, 16);
    if (file.empty()) {
        errno = ENOMEM;  // the compressor failed
        return false;
    }
    return file_write_all(fd, file.data(), file.size());
}
