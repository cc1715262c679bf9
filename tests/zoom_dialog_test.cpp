// The Zoom command as the user meets it: the five choices, the origin click
// on the picture of the whole field, and the view repainted afterwards.
#include <gtest/gtest.h>

#include "tests/dialog_session.h"
#include "tests/named_case.h"

using namespace session;

namespace {
constexpr int ONE = 0, TWO = 1, FIVE = 2, TEN = 3, CANCEL = 4;

// Live cells all over, the four corners of the field among them, so that a
// view across the seam shows cells from both sides of it.
void paint_fixture()
{
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            field[cell_index(x, y)] = (x * 7 + y * 3) % 11 == 0 ? RED
                                 : (x + 2 * y) % 13 == 0  ? GREEN
                                                          : EMPTY;
    field[cell_index(99, 99)] = RED;
    field[0] = GREEN;
    field[cell_index(99, 0)] = GREEN;
    field[cell_index(0, 99)] = RED;
}

// The pixel of the whole-field picture that lies on field cell (x, y).
Point cell_at_one_to_one(int x, int y) { return {40 + 4 * x + 1, 40 + 4 * y + 2}; }

// Zoom, pick a magnification and click the origin on the whole field.
void magnify(int choice, Point origin)
{
    click(ZOOM_BUTTON, "Масштаб");
    click(dialog_button(choice), "magnification");
    click(origin, "origin");
}

struct ZoomCase : NamedCase {
    int choice;
    Point origin;  // clicked when the choice is a magnification
    int zoom, view_x, view_y;
};

class ZoomChoice : public InTempDir, public ::testing::WithParamInterface<ZoomCase> {};

// Every case starts from 5:1 at (30, 70), so a reset that did not happen shows.
TEST_P(ZoomChoice, SetsZoomAndOriginAndTheViewShowsThem)
{
    const ZoomCase& c = GetParam();
    magnify(FIVE, cell_at_one_to_one(30, 70));
    click(ZOOM_BUTTON, "Масштаб");
    click(dialog_button(c.choice), c.name);
    if (c.choice != ONE && c.choice != CANCEL)
        click(c.origin, "origin");
    click(EXIT_BUTTON, "Выход");
    run_session(paint_fixture);

    EXPECT_EQ(zoom, c.zoom);
    EXPECT_EQ(view_x, c.view_x);
    EXPECT_EQ(view_y, c.view_y);
    EXPECT_TRUE(view_shows_field());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ZoomChoice,
    ::testing::Values(ZoomCase{{"OneToOne"}, ONE, {}, 1, 0, 0},
                      ZoomCase{{"Cancel"}, CANCEL, {}, 1, 0, 0},
                      ZoomCase{{"TwoAtTheFirstPixel"}, TWO, {40, 40}, 2, 0, 0},
                      ZoomCase{{"TwoAtTheLastPixelOfTheFirstCell"}, TWO, {43, 43}, 2, 0, 0},
                      ZoomCase{{"TwoOnTheSecondColumn"}, TWO, {44, 40}, 2, 1, 0},
                      ZoomCase{{"FiveTopRightCorner"}, FIVE, {439, 40}, 5, 99, 0},
                      ZoomCase{{"FiveBottomLeftCorner"}, FIVE, {40, 439}, 5, 0, 99},
                      ZoomCase{{"TenBottomRightCornerAcrossTheSeam"}, TEN, {439, 439}, 10, 99, 99},
                      ZoomCase{{"TenInTheMiddle"}, TEN, {241, 163}, 10, 50, 30}),
    case_name);

class ZoomDialog : public InTempDir {};

TEST_F(ZoomDialog, ShowsFiveRaisedButtonsOnAWhiteBox)
{
    bool looked = false;
    click(ZOOM_BUTTON, "Масштаб");
    at_reading(ZOOM_BUTTON, 0, [&] {
        looked = true;
        EXPECT_EQ(zoom, 1);
        EXPECT_EQ(view_x, 0);
        EXPECT_TRUE(dialog_box_with_raised_buttons(5));
    });
    click(dialog_button(CANCEL), "Отмена");
    click(EXIT_BUTTON, "Выход");
    run_session(paint_fixture);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(view_shows_field());
}

// Presses beside the buttons choose nothing: had one of them ended the
// dialog, the clicks after it would edit cells instead of choosing 10:1.
TEST_F(ZoomDialog, PressesOffTheButtonsChooseNothing)
{
    click(ZOOM_BUTTON, "Масштаб");
    for (Point p : {Point{182, 70}, Point{182, 72}, Point{182, 200}, Point{119, 56},
                    Point{245, 88}, Point{300, 300}, Point{600, 300}})
        click(p, "off the buttons");
    click(dialog_button(TEN), "  10:1");
    click(cell_at_one_to_one(50, 50), "origin");
    click(EXIT_BUTTON, "Выход");
    Field before;
    run_session([&] {
        paint_fixture();
        std::copy(std::begin(field), std::end(field), std::begin(before));
    });

    EXPECT_EQ(zoom, 10);
    EXPECT_EQ(view_x, 50);
    EXPECT_EQ(view_y, 50);
    EXPECT_TRUE(std::equal(std::begin(field), std::end(field), std::begin(before)));
    EXPECT_TRUE(view_shows_field());
}

// The origin is picked on the whole field at 1:1, whatever the view showed
// before; presses off the view (the frame lines at 440 included) and the
// release of the choosing press do not count.
TEST_F(ZoomDialog, OriginIsPickedOnTheWholeFieldAndOnlyInsideTheView)
{
    magnify(TEN, cell_at_one_to_one(60, 60));
    // Clear leaves the old field as the reference picture; a cell painted
    // again afterwards is live in both, which only a fresh picture shows.
    click(CLEAR_BUTTON, "Очистить");
    click({60, 420}, "cell 60,69 again");
    click(ZOOM_BUTTON, "Масштаб");
    click(dialog_button(TWO), "   2:1");
    bool looked = false;
    at_reading(dialog_button(TWO), 0, [&] {
        looked = true;
        EXPECT_EQ(zoom, 1);
        EXPECT_EQ(view_x, 0);
        EXPECT_EQ(view_y, 0);
        EXPECT_TRUE(view_shows_field());
        for (int k = 0; k < FIELD_CELLS; ++k)
            ASSERT_EQ(shown[k], EMPTY) << k;
    });
    for (Point p : {Point{440, 200}, Point{200, 440}, Point{39, 100}, Point{100, 39},
                    Point{550, 300}, Point{0, 0}})
        click(p, "off the view");
    click(cell_at_one_to_one(50, 15), "origin");
    click(EXIT_BUTTON, "Выход");
    run_session(paint_fixture);

    EXPECT_TRUE(looked);
    EXPECT_EQ(zoom, 2);
    EXPECT_EQ(view_x, 50);
    EXPECT_EQ(view_y, 15);
    EXPECT_TRUE(view_shows_field());
}
}  // namespace
