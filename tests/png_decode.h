// PNG files read back with libpng, as any image viewer would read them: for
// the tests of the files the program writes.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    unsigned colours = 0;             // palette entries in the file
    std::vector<std::uint8_t> rgb;    // 3 bytes a pixel
    std::uint8_t bit_depth = 0, colour_type = 0;
};

inline Decoded decode(const std::filesystem::path& path)
{
    Decoded d;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 33)
        return d;
    d.bit_depth = static_cast<std::uint8_t>(bytes[24]);  // IHDR follows the signature
    d.colour_type = static_cast<std::uint8_t>(bytes[25]);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return d;
    d.width = int(image.width), d.height = int(image.height);
    d.colours = image.colormap_entries;
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    return d;
}

inline std::uint32_t rgb_at(const Decoded& d, int x, int y)
{
    const std::uint8_t* p = &d.rgb[3 * (std::size_t(y) * std::size_t(d.width) + std::size_t(x))];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}
