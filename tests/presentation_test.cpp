// What a window shows: the picture's place and scale in the window, the way
// back from a window position to a screen pixel, and the frame with the
// pointer's arrow laid over screen memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/letterbox.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

TEST(Letterbox, WholeScalesCentredAndShrinkingOnlyBelowOneToOne)
{
    struct Case {
        int width, height;
        Letterbox expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1280, 1024, {0, 32, 1280, 960}},   // a full 1280 x 1024 desktop
        {1920, 1080, {320, 60, 1280, 960}},
        {1919, 1439, {319, 239, 1280, 960}},  // just short of 3x
        {1920, 1440, {0, 0, 1920, 1440}},
        {700, 2000, {30, 760, 640, 480}},
        {320, 240, {0, 0, 320, 240}},
        {400, 240, {40, 0, 320, 240}},
        {320, 400, {0, 80, 320, 240}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Letterbox b = letterbox_fit(c.width, c.height);
        EXPECT_EQ(b.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(b.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(b.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(b.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, EachScreenPixelOwnsItsSquareAndTheBorderLiesOffTheScreen)
{
    const Letterbox box{0, 32, 1280, 960};  // 2x, bordered above and below
    struct Case {
        int px, py, x, y;
    } cases[] = {
        {0, 32, 0, 0},    {1, 33, 0, 0},       {2, 34, 1, 1},
        {1279, 991, 639, 479},                  // last output pixel of the picture
        {0, 31, 0, -1},                         // the border above is not row 0
        {-1, 32, -1, 0},  {1280, 992, 640, 480}, {640, 512, 320, 240},
    };
    for (const Case& c : cases) {
        int x, y;
        letterbox_to_screen(box, c.px, c.py, x, y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
    // Shrunk to half: two screen pixels per output pixel.
    int x, y;
    letterbox_to_screen(letterbox_fit(320, 240), 319, 239, x, y);
    EXPECT_EQ(x, 638);
    EXPECT_EQ(y, 478);
}

// A fixed scale holds while it fits; fit fills the window at any size, and
// only a box that is not a whole multiple is enlarged first, by the next one.
TEST(Letterbox, ScaleChoices)
{
    struct Case {
        int width, height, scale;
        Letterbox expected;
        int upscale;
    } cases[] = {
        {1920, 1440, SCALE_WHOLE, {0, 0, 1920, 1440}, 0},
        {1920, 1440, 2, {320, 240, 1280, 960}, 0},
        {1000, 700, 2, {180, 110, 640, 480}, 0},    // 2x does not fit: 1x
        {500, 400, 3, {0, 12, 500, 375}, 1},        // nothing whole fits: shrunk
        {900, 700, SCALE_FIT, {0, 12, 900, 675}, 2},
        {1280, 1024, SCALE_FIT, {0, 32, 1280, 960}, 0},
        {2000, 1000, SCALE_FIT, {333, 0, 1333, 1000}, 3},
        {400, 400, SCALE_FIT, {0, 50, 400, 300}, 1},
        {0, 400, SCALE_FIT, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Letterbox b = letterbox_place(c.width, c.height, c.scale);
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " scale " +
                           std::to_string(c.scale);
        EXPECT_EQ(b.x, c.expected.x) << what;
        EXPECT_EQ(b.y, c.expected.y) << what;
        EXPECT_EQ(b.width, c.expected.width) << what;
        EXPECT_EQ(b.height, c.expected.height) << what;
        EXPECT_EQ(letterbox_upscale(b), c.upscale) << what;
    }
}

TEST(Letterbox, StartsAtTwiceTheSizeWhenTheDesktopHoldsIt)
{
    struct Case {
        int width, height, scale;
    } cases[] = {{1280, 1024, 2}, {1920, 1080, 2}, {3840, 2160, 2},
                 {1280, 991, 1},  {1279, 1080, 1}, {1366, 768, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(letterbox_start_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

// The window at start always lies inside the desktop's usable area: a size
// or scale that does not fit is reduced, and the window is centred in it.
TEST(Letterbox, TheStartWindowFitsTheDesktop)
{
    struct Case {
        const char* what;
        WindowSettings settings;
        int area_w, area_h;
        int width, height, scale_taken;
    } cases[] = {
        {"--scale 3 on 1600 x 1200", {0, 0, false, 3}, 1600, 1200, 1280, 960, 2},
        {"--scale 2 fits", {0, 0, false, 2}, 1600, 1200, 1280, 960, 2},
        {"--scale 16 on 3840 x 2160", {0, 0, false, 16}, 3840, 2160, 2560, 1920, 4},
        {"--scale 3 on a small desktop", {0, 0, false, 3}, 800, 600, 640, 480, 1},
        {"saved 1920 x 1440, auto", {1920, 1440, false, SCALE_WHOLE}, 1600, 1200, 1280, 960, 0},
        {"saved 1920 x 1440, scale 3", {1920, 1440, false, 3}, 1600, 1200, 1280, 960, 0},
        {"saved 3000 x 900, fit", {3000, 900, false, SCALE_FIT}, 1600, 1200, 1600, 900, 0},
        {"saved 1000 x 700 fits", {1000, 700, false, SCALE_WHOLE}, 1600, 1200, 1000, 700, 0},
        {"saved 16384 x 16384", {16384, 16384, false, SCALE_WHOLE}, 1600, 1200, 1280, 960, 0},
        {"auto, room for twice", {0, 0, false, SCALE_WHOLE}, 1600, 1200, 1280, 960, 0},
        {"auto, a laptop", {0, 0, false, SCALE_WHOLE}, 1366, 768, 640, 480, 0},
        {"the desktop unknown", {0, 0, false, 3}, 0, 0, 1920, 1440, 3},
        {"a desktop smaller than the screen", {1000, 800, false, SCALE_WHOLE}, 600, 400, 640, 480, 0},
    };
    for (const Case& c : cases) {
        const StartWindow w = letterbox_start_window(c.settings, 10, 20, c.area_w, c.area_h);
        EXPECT_EQ(w.width, c.width) << c.what;
        EXPECT_EQ(w.height, c.height) << c.what;
        EXPECT_EQ(w.scale_taken, c.scale_taken) << c.what;
        if (c.area_w >= c.width && c.area_h >= c.height) {
            EXPECT_EQ(w.x, 10 + (c.area_w - c.width) / 2) << c.what;
            EXPECT_EQ(w.y, 20 + (c.area_h - c.height) / 2) << c.what;
        } else if (c.area_w > 0) {
            EXPECT_EQ(w.x, 10) << c.what << ": its top left corner on the desktop";
            EXPECT_EQ(w.y, 20) << c.what;
        }
    }
}

namespace {
// A frame wider than the screen, so that a write past a row's end shows.
constexpr int ROW = SCREEN_WIDTH + 8;
constexpr std::uint32_t GUARD = 0x12345678u;

struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t(ROW) * (SCREEN_HEIGHT + 1), GUARD);
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * ROW + x]; }
};

Frame compose()
{
    Frame f;
    frame_compose(f.pixels.data(), ROW);
    return f;
}

constexpr std::uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu;

// Screen memory of distinct colours, and the pointer shown at (x, y).
void screen_with_pointer_at(int x, int y)
{
    headless_reset();
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int column = 0; column < SCREEN_WIDTH; ++column)
            screen_pixels[row][column] = std::uint8_t((row + column) % 16);
    std::int16_t status, buttons;
    mouse_driver_reset(status, buttons);
    mouse_driver_move(x, y);
    mouse_driver_show();
}

// How many pixels of the frame differ from screen memory's colours.
int pixels_over_the_screen(const Frame& f)
{
    int n = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            n += f.at(x, y) != (0xFF000000u | screen_palette[screen_pixels[y][x]]);
    return n;
}

bool guards_intact(const Frame& f)
{
    for (int y = 0; y <= SCREEN_HEIGHT; ++y)
        for (int x = y < SCREEN_HEIGHT ? SCREEN_WIDTH : 0; x < ROW; ++x)
            if (f.at(x, y) != GUARD)
                return false;
    return true;
}
}  // namespace

TEST(Frame, ScreenMemoryInThePaletteColoursWithTheArrowOverItNotInIt)
{
    screen_with_pointer_at(100, 150);
    std::vector<std::uint8_t> before(&screen_pixels[0][0], &screen_pixels[0][0] + sizeof screen_pixels);
    Frame f = compose();
    EXPECT_EQ(f.at(100, 150), BLACK) << "the tip";
    EXPECT_EQ(f.at(101, 152), WHITE) << "the body";
    EXPECT_EQ(f.at(99, 150), 0xFF000000u | screen_palette[screen_pixels[150][99]]) << "left of the tip";
    EXPECT_EQ(f.at(101, 150), 0xFF000000u | screen_palette[screen_pixels[150][101]]) << "beside the tip";
    int covered = pixels_over_the_screen(f);
    EXPECT_GT(covered, 40);
    EXPECT_LE(covered, ARROW_WIDTH * ARROW_HEIGHT);
    EXPECT_TRUE(guards_intact(f));
    EXPECT_EQ(std::memcmp(before.data(), screen_pixels, sizeof screen_pixels), 0);
}

TEST(Frame, NoArrowWhileTheHideCountSaysHidden)
{
    screen_with_pointer_at(100, 150);
    mouse_driver_hide();
    EXPECT_EQ(pixels_over_the_screen(compose()), 0);
    mouse_driver_show();
    EXPECT_GT(pixels_over_the_screen(compose()), 0);
}

TEST(Frame, TheArrowIsCutAtTheScreensEdgeAndFollowsTheRange)
{
    screen_with_pointer_at(636, 476);
    Frame f = compose();
    EXPECT_EQ(f.at(636, 476), BLACK);
    EXPECT_GT(pixels_over_the_screen(f), 0);
    EXPECT_TRUE(guards_intact(f));

    screen_with_pointer_at(100, 150);
    mouse_driver_set_x_range(450, 640);
    f = compose();
    EXPECT_EQ(f.at(450, 150), BLACK) << "the tip kept inside the range";
    EXPECT_EQ(f.at(100, 150), 0xFF000000u | screen_palette[screen_pixels[150][100]]);
}
