// PNG files of indexed pictures, read back with libpng as any image viewer
// would read them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/startup.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/screen.h"
#include "png_decode.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a new folder of its own and removes it with its contents afterwards, so no test
// sees another's files.
class PngFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/life-png-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running, so nothing is written
        // relative to an empty dir_.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PngFile, TheScreenReadsBackPixelForPixelInItsSixteenColours)
{
    headless_reset();
    // The remainder keeps each pixel within the 16 colours, and x * y makes neighbouring rows
    // differ: (7, 5) gets (1 + 1 + 35) % 16 = 5.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            screen_pixels[y][x] = static_cast<std::uint8_t>((x / 7 + y / 5 + x * y) % 16);
    const fs::path file = dir_ / "screen.png";
    ASSERT_EQ(png_write_screen(file.c_str()).fault, REPLACE_OK);

    const Decoded d = decode(file);
    // The file is compared with screen memory as it stands now, so nothing may draw between
    // writing and this check.
    EXPECT_TRUE(shows_screen(d));
    // Sixteen colours would fit in 4 bits, but the file keeps a whole byte for each pixel.
    EXPECT_EQ(d.bit_depth, 8);
}

// The program's own pictures are large areas of one colour and rows that
// repeat: the start screen reads back exactly from a file a fraction of its
// 307,200 pixels.
TEST_F(PngFile, TheStartScreenIsSmallAndExact)
{
    headless_reset();
    start_up();
    const fs::path file = dir_ / "start.png";
    ASSERT_EQ(png_write_screen(file.c_str()).fault, REPLACE_OK);
    EXPECT_TRUE(shows_screen(decode(file)));
    // The file must take less than a tenth of a byte per pixel, which rows stored without
    // compression could not reach.
    EXPECT_LT(fs::file_size(file), 30'000u);
}

// A picture larger than one stored block (65,535 bytes) and one of a few
// pixels, each with a palette of its own.
TEST_F(PngFile, AnyPictureKeepsItsIndicesAndPalette)
{
    struct Picture {
        int width, height;
        std::vector<std::uint32_t> palette;
    };
    // The second picture has 300 * 250 = 75,000 indices, more than one stored block holds.
    for (const Picture& p : {Picture{3, 2, {0x123456, 0xFEDCBA, 0x00FF00}},
                             Picture{300, 250, {0x000000, 0xFFFFFF, 0xAA5500, 0x5555FF, 0x010203}}}) {
        std::vector<std::uint8_t> indices(std::size_t(p.width) * std::size_t(p.height));
        // The remainder keeps each index inside the palette: with three colours, k = 4 gives (28 +
        // 1) % 3 = 2.
        for (std::size_t k = 0; k < indices.size(); ++k)
            indices[k] = static_cast<std::uint8_t>((k * 7 + k / 3) % p.palette.size());
        // Both pictures use the same name, so the second write also has to replace an existing
        // file.
        const fs::path file = dir_ / "picture.png";
        ASSERT_EQ(png_write_indexed(file.c_str(), p.width, p.height, indices.data(),
                                    p.palette.data(), int(p.palette.size()))
                      .fault,
                  REPLACE_OK);
        const Decoded d = decode(file);
        ASSERT_TRUE(d.ok) << p.width << "x" << p.height;
        EXPECT_EQ(d.colours, p.palette.size());
        // The sizes must match before the loop, which finds its pixels in the decoded data by the
        // expected width and height.
        ASSERT_EQ(d.width, p.width);
        ASSERT_EQ(d.height, p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_EQ(rgb_at(d, x, y), p.palette[indices[std::size_t(y * p.width + x)]])
                    << p.width << "x" << p.height << " at " << x << "," << y;
    }
}

TEST_F(PngFile, ABadSizeOrPathWritesNothingAndSaysSo)
{
    const std::uint8_t pixel = 0;
    const std::uint32_t black = 0;
    const fs::path file = dir_ / "bad.png";
    // One valid pixel and one colour are passed each time, so only the argument under test is
    // wrong: a width of 0, no colours, or 257, one more than a byte can index.
    EXPECT_EQ(png_write_indexed(file.c_str(), 0, 1, &pixel, &black, 1).error, EINVAL);
    EXPECT_EQ(png_write_indexed(file.c_str(), 1, 1, &pixel, &black, 0).error, EINVAL);
    EXPECT_EQ(png_write_indexed(file.c_str(), 1, 1, &pixel, &black, 257).error, EINVAL);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(png_write_screen((dir_ / "no such folder" / "screen.png").c_str()).error, ENOENT);
    // A folder already bearing the target's name must be refused, not replaced.
    fs::create_directory(dir_ / "a folder.png");
    EXPECT_EQ(png_write_screen((dir_ / "a folder.png").c_str()).fault, REPLACE_NOT_REGULAR);
}
}  // namespace
