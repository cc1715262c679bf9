// PNG files read back with libpng, as any image viewer would read them: for
// the tests of the files the program writes.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/screen.h"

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

// Whether the file holds screen memory as it is now: 640 x 480, indexed with
// the 16 screen colours, every pixel in its screen colour.
inline ::testing::AssertionResult shows_screen(const Decoded& d)
{
    if (!d.ok)
        return ::testing::AssertionFailure() << "not a PNG file libpng reads";
    if (d.colour_type != 3 || d.colours != 16)
        return ::testing::AssertionFailure()
               << "colour type " << int(d.colour_type) << " with " << d.colours
               << " palette entries, not indexed with the 16 screen colours";
    if (d.width != SCREEN_WIDTH || d.height != SCREEN_HEIGHT)
        return ::testing::AssertionFailure() << d.width << "x" << d.height;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (rgb_at(d, x, y) != screen_palette[screen_pixels[y][x]])
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}
