// The eight graphics operations, pixel by pixel: corners and end points
// included, what lies past the screen's edge dropped, polygons closed, filled
// and outlined, and the end of a program that draws without a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "ui/graphics.h"

namespace {
// A set of (x, y) pixels, kept sorted so that sets compare with ==.
using Pixels = std::vector<std::pair<int, int>>;

// Sorting has to come first, because unique drops only neighbouring duplicates.
Pixels sorted(Pixels p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

// The binary search needs p in ascending (x, y) order, as pixels_of and sorted return it. In a set
// ordered otherwise it could miss a pixel that is there.
bool has(const Pixels& p, int x, int y) { return std::binary_search(p.begin(), p.end(), std::pair{x, y}); }

// Every pixel of the colour on the screen.
Pixels pixels_of(std::uint8_t colour)
{
    Pixels p;
    // With x in the outer loop the pixels come out in the order pairs compare, x first and then y,
    // and each one once. So the result needs no sorting before == or has().
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            if (screen_pixels[y][x] == colour)
                p.push_back({x, y});
    return p;
}

// Both corners belong to the rectangle: (10, 20, 13, 22) gives 4 x 3 = 12 pixels, ordered as in
// pixels_of. Nothing is cut at the screen's edge, so expected values must be given already
// clipped.
Pixels rectangle(int left, int top, int right, int bottom)
{
    Pixels p;
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y)
            p.push_back({x, y});
    return p;
}

Pixels join(const Pixels& a, const Pixels& b)
{
    Pixels all = a;
    all.insert(all.end(), b.begin(), b.end());
    return sorted(all);
}

std::string describe(const Pixels& p)
{
    std::ostringstream s;
    int listed = 0;
    for (auto [x, y] : p) {
        if (++listed > 16) {
            s << "... (" << p.size() << " pixels)";
            break;
        }
        s << "(" << x << "," << y << ") ";
    }
    return s.str();
}

// A fresh black screen, opened the way start-up opens it.
void open_screen()
{
    headless_reset();
    std::int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
}

// Tests that run a table of cases call open_screen again for each case, since pixels_of scans the
// whole screen and would count what an earlier case drew.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override { open_screen(); }
    void TearDown() override { closegraph(); }
};
}  // namespace

TEST_F(Graphics, InitgraphDetectsVgaHiAndStartsBlackWithWhiteDrawing)
{
    closegraph();
    headless_reset();
    // With colour 9 everywhere beforehand, the later count of black pixels, 640 x 480 = 307200,
    // holds only if opening the screen clears it.
    std::memset(screen_pixels, 9, sizeof screen_pixels);
    std::int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_TRUE(headless_display_is_open());
    EXPECT_EQ(pixels_of(0).size(), std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    // Until a colour is set, lines and bars draw in white.
    line(0, 0, 3, 0);
    bar(0, 2, 1, 3);
    EXPECT_EQ(pixels_of(15), join(rectangle(0, 0, 3, 0), rectangle(0, 2, 1, 3)));
    closegraph();
    EXPECT_FALSE(headless_display_is_open());
}

TEST_F(Graphics, BarFillsBothCornersAndDropsWhatLiesPastTheEdge)
{
    struct Case {
        int left, top, right, bottom;
        Pixels expected;
    } cases[] = {
        {10, 20, 13, 22, rectangle(10, 20, 13, 22)},
        {5, 5, 5, 5, rectangle(5, 5, 5, 5)},
        {-3, -4, 2, 1, rectangle(0, 0, 2, 1)},
        {630, 470, 700, 500, rectangle(630, 470, 639, 479)},
        {0, 0, 640, 480, rectangle(0, 0, 639, 479)},  // start-up's whole-screen bar
        {-10, -10, -1, -1, {}},
        {640, 0, 700, 10, {}},
    };
    for (const Case& c : cases) {
        open_screen();
        setfillstyle(SOLID_FILL, 7);
        bar(std::int16_t(c.left), std::int16_t(c.top), std::int16_t(c.right), std::int16_t(c.bottom));
        EXPECT_EQ(pixels_of(7), c.expected)
            << "bar(" << c.left << "," << c.top << "," << c.right << "," << c.bottom
            << ") painted " << describe(pixels_of(7));
        // Black and fill pixels together must make up the whole screen. An outline in the draw
        // colour, white after initgraph, would be missing from the sum.
        EXPECT_EQ(pixels_of(0).size() + c.expected.size(), std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT)
            << "a bar has no outline in another colour";
    }
}

TEST_F(Graphics, FillAndDrawColoursApplyToLaterOperationsOnly)
{
    setfillstyle(SOLID_FILL, 4);
    setcolor(2);
    bar(0, 0, 1, 1);
    line(5, 0, 6, 0);
    setfillstyle(SOLID_FILL, 14);
    setcolor(11);
    EXPECT_EQ(pixels_of(4), rectangle(0, 0, 1, 1));
    EXPECT_EQ(pixels_of(2), rectangle(5, 0, 6, 0));
    bar(0, 3, 0, 3);
    line(5, 3, 5, 3);
    EXPECT_EQ(pixels_of(14), rectangle(0, 3, 0, 3));
    EXPECT_EQ(pixels_of(11), rectangle(5, 3, 5, 3));
}

TEST_F(Graphics, LineDrawsBothEndPointsAndExactlyTheStraightPixels)
{
    // Expected sets must be in (x, y) order to match pixels_of, so the line from (3, 0) to (0, 3)
    // is listed starting with (0, 3). The swapped pairs check that direction does not change the
    // pixels.
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    } cases[] = {
        {3, 4, 9, 4, rectangle(3, 4, 9, 4)},
        {9, 4, 3, 4, rectangle(3, 4, 9, 4)},
        {7, 2, 7, 8, rectangle(7, 2, 7, 8)},
        {7, 8, 7, 2, rectangle(7, 2, 7, 8)},
        {5, 5, 5, 5, rectangle(5, 5, 5, 5)},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 0, 0, 3, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {-5, 10, 5, 10, rectangle(0, 10, 5, 10)},
        {635, 479, 645, 479, rectangle(635, 479, 639, 479)},
        {100, -3, 100, 2, rectangle(100, 0, 100, 2)},
        {-20, -20, -5, -1, {}},
    };
    for (const Case& c : cases) {
        open_screen();
        setcolor(12);
        line(std::int16_t(c.x1), std::int16_t(c.y1), std::int16_t(c.x2), std::int16_t(c.y2));
        EXPECT_EQ(pixels_of(12), c.expected) << "line(" << c.x1 << "," << c.y1 << "," << c.x2 << ","
                                             << c.y2 << ") drew " << describe(pixels_of(12));
    }
}

TEST_F(Graphics, SlantedLinesAreUnbrokenWithOnePixelPerStepOfTheLongAxis)
{
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{0, 0, 9, 3}, {9, 3, 0, 0}, {20, 5, 17, 30}, {50, 50, 60, 45}};
    for (const Case& c : cases) {
        open_screen();
        setcolor(1);
        line(std::int16_t(c.x1), std::int16_t(c.y1), std::int16_t(c.x2), std::int16_t(c.y2));
        Pixels drawn = pixels_of(1);
        bool x_major = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        // Both end points count, hence the + 1. From (20, 5) to (17, 30) the distances are 3 and
        // 25, so y is the long axis and 26 pixels are expected.
        std::size_t steps = std::size_t(x_major ? std::abs(c.x2 - c.x1) : std::abs(c.y2 - c.y1)) + 1;
        SCOPED_TRACE("line(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + "," +
                     std::to_string(c.x2) + "," + std::to_string(c.y2) + ") drew " + describe(drawn));
        EXPECT_EQ(drawn.size(), steps);
        EXPECT_TRUE(has(drawn, c.x1, c.y1));
        EXPECT_TRUE(has(drawn, c.x2, c.y2));
        // Each pixel lies within half a pixel of the ideal line, and the next
        // step along the long axis touches the previous one.
        for (auto [x, y] : drawn) {
            // t runs from 0 at the first point to 1 at the second. The divisor is the longer
            // distance, so a case with two equal points would divide by zero here.
            double t = x_major ? double(x - c.x1) / (c.x2 - c.x1) : double(y - c.y1) / (c.y2 - c.y1);
            double ideal = x_major ? c.y1 + t * (c.y2 - c.y1) : c.x1 + t * (c.x2 - c.x1);
            // From (0, 0) to (9, 3), x = 4 gives an ideal y of 1.33, so just y = 1 passes. From
            // (50, 50) to (60, 45), x = 51 gives 49.5, where both 49 and 50 pass; the 1e-9 keeps
            // rounding in t from failing such a tie.
            EXPECT_LE(std::abs((x_major ? y : x) - ideal), 0.5 + 1e-9) << x << "," << y;
        }
    }
}

TEST_F(Graphics, FillpolyClosesTheLastEdgeFillsTheInsideAndOutlinesInTheDrawColour)
{
    // A square given by its four corners only: the left edge is the closing one.
    const std::int16_t square[] = {10, 10, 20, 10, 20, 20, 10, 20};
    setfillstyle(SOLID_FILL, 2);
    setcolor(4);
    // The count is of points, not array elements: 4 points are 8 numbers. Different fill and draw
    // colours let the checks tell the 81 inside pixels from the 40 of the outline.
    fillpoly(4, square);
    Pixels outline;
    for (auto [x, y] : rectangle(10, 10, 20, 20))
        if (x == 10 || x == 20 || y == 10 || y == 20)
            outline.push_back({x, y});
    EXPECT_EQ(pixels_of(4), outline) << describe(pixels_of(4));
    EXPECT_EQ(pixels_of(2), rectangle(11, 11, 19, 19)) << describe(pixels_of(2));
}

TEST_F(Graphics, FillpolyLeavesTheNotchOfAConcavePolygonAlone)
{
    // An arrow head pointing right, notched at (8, 10).
    const std::int16_t head[] = {0, 0, 20, 10, 0, 20, 8, 10};
    setfillstyle(SOLID_FILL, 14);
    setcolor(14);
    fillpoly(4, head);
    Pixels painted = pixels_of(14);
    // On row 10 the shape runs from the notch at x = 8 to the tip at x = 20, so (4, 10) and (6,
    // 10) are outside. On row 8 the edge from (0, 0) to (8, 10) is at x = 6.4, so (2, 8) is
    // outside too.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 10}, {6, 10}, {2, 8}, {2, 12}, {21, 10}})
        EXPECT_FALSE(has(painted, x, y)) << "outside at " << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{8, 10}, {12, 10}, {19, 10}, {4, 4}, {4, 16}})
        EXPECT_TRUE(has(painted, x, y)) << "inside at " << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {20, 10}, {0, 20}})
        EXPECT_TRUE(has(painted, x, y)) << "vertex " << x << "," << y;
}

TEST_F(Graphics, FillpolyDropsWhatLiesPastTheEdge)
{
    // A right triangle whose left part lies past the screen's left edge.
    const std::int16_t triangle[] = {-10, 0, 10, 0, -10, 20};
    setfillstyle(SOLID_FILL, 5);
    setcolor(5);
    fillpoly(3, triangle);
    Pixels painted = pixels_of(5);
    Pixels expected;  // what is on the screen, up to the hypotenuse x + y = 10
    // Row 0 holds x from 0 to 10 and row 10 just x = 0, 66 pixels in all. Points on the hypotenuse
    // count, because the outline is drawn in the fill's colour.
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; x + y <= 10; ++y)
            expected.push_back({x, y});
    EXPECT_EQ(painted, expected) << describe(painted);
}

TEST_F(Graphics, PutpixelSetsOnePixelInItsOwnColourAndDropsOffScreenOnes)
{
    setfillstyle(SOLID_FILL, 3);
    setcolor(6);
    putpixel(0, 0, 9);
    putpixel(639, 479, 10);
    // One position just past each of the four edges. Colour 13 is used for nothing else, so a
    // pixel that wrapped round to another row would show up in the check below.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {640, 5}, {5, 480}})
        putpixel(std::int16_t(x), std::int16_t(y), 13);
    EXPECT_EQ(pixels_of(9), rectangle(0, 0, 0, 0));
    EXPECT_EQ(pixels_of(10), rectangle(639, 479, 639, 479));
    EXPECT_TRUE(pixels_of(13).empty());
    // The fill and draw colours are untouched.
    bar(1, 1, 1, 1);
    line(2, 2, 2, 2);
    EXPECT_EQ(pixels_of(3), rectangle(1, 1, 1, 1));
    EXPECT_EQ(pixels_of(6), rectangle(2, 2, 2, 2));
}

namespace {
// Runs the operation with no screen open, in a child process whose standard
// output goes to a file; returns what it wrote there.
std::string output_without_a_screen(const std::function<void()>& operation, const std::string& file)
{
    // EXPECT_EXIT runs the block in a child and can match only its standard error, so standard
    // output is sent to a file. Status 255 is required: an operation that returns (status 0) or a
    // failed freopen (status 1) fails the test.
    EXPECT_EXIT(
        {
            closegraph();
            headless_reset();
            headless_set_display_available(false);
            std::int16_t driver = DETECT;
            std::int16_t mode = 0;
            initgraph(&driver, &mode, "");  // fails: nothing is set up
            if (!std::freopen(file.c_str(), "w", stdout))
                std::_Exit(1);
            operation();
            std::_Exit(0);  // not reached when the operation ends the program
        },
        ::testing::ExitedWithCode(255), "");
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(GraphicsDeathTest, DrawingWithoutAScreenEndsWithTheErrorAndStatus255)
{
    // The threadsafe style starts the test program anew for each child, which runs this test again
    // up to its own EXPECT_EXIT. So the file name and the order of cases must come out the same in
    // both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::int16_t points[] = {0, 0, 5, 0, 0, 5};
    struct Case {
        const char* name;
        std::function<void()> operation;
    } cases[] = {
        {"setfillstyle", [] { setfillstyle(SOLID_FILL, 7); }},
        {"bar", [] { bar(0, 0, 640, 480); }},
        {"setcolor", [] { setcolor(4); }},
        {"line", [] { line(0, 0, 10, 10); }},
        {"fillpoly", [&] { fillpoly(3, points); }},
        {"putpixel", [] { putpixel(1, 1, 15); }},
    };
    const std::string file = ::testing::TempDir() + "graphics_error_output.txt";
    for (const Case& c : cases) {
        EXPECT_EQ(output_without_a_screen(c.operation, file),
                  "\nBGI Error: Graphics not initialized (use 'initgraph')\n\n")
            << c.name;
        // Without this, a case whose child ended before opening the file would be compared with
        // the text left by the case before.
        std::remove(file.c_str());
    }
}
