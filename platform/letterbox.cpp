// The picture's place in a window and the mapping back to screen pixels.
#include "platform/letterbox.h"

#include "platform/display.h"
#include "platform/screen.h"

namespace {
// Rounds towards minus infinity, so that the border left and above the
// picture maps to negative coordinates and not to column or row 0.
int floor_div(long long a, long long b)
{
    long long q = a / b;
    // Division truncates towards zero, so an inexact negative quotient is one too high: -640 /
    // 1280 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}

constexpr int TITLE_BAR_ALLOWANCE = 32;  // decorations a desktop adds to the window
}  // namespace

Letterbox letterbox_fit(int output_width, int output_height)
{
    if (output_width <= 0 || output_height <= 0)
        return {0, 0, 0, 0};
    int scale_x = output_width / SCREEN_WIDTH, scale_y = output_height / SCREEN_HEIGHT;
    // The smaller scale lets both sides fit: 1920 x 1080 allows 3 across and 2 down, so the
    // picture is 1280 x 960 at (320, 60).
    int scale = scale_x < scale_y ? scale_x : scale_y;
    int width, height;
    if (scale >= 1) {
        width = SCREEN_WIDTH * scale;
        height = SCREEN_HEIGHT * scale;
    } else if (output_width * SCREEN_HEIGHT <= output_height * SCREEN_WIDTH) {
        width = output_width;  // narrower than 4:3: full width
        // The side that limits is taken whole and the other follows from it: a 320 x 400 window
        // gets a 320 x 240 picture.
        height = output_width * SCREEN_HEIGHT / SCREEN_WIDTH;
    } else {
        height = output_height;
        width = output_height * SCREEN_WIDTH / SCREEN_HEIGHT;
    }
    return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

Letterbox letterbox_place(int output_width, int output_height, int scale)
{
    if (output_width <= 0 || output_height <= 0)
        return {0, 0, 0, 0};
    if (scale > 0) {
        Letterbox box = letterbox_fit(output_width, output_height);
        // The fitted box is only ever cut down to N times, never enlarged. At scale 2 a 1920 x
        // 1440 window fits 3 times, so the box shrinks to 1280 x 960 and is centred anew at (320,
        // 240).
        if (box.width > SCREEN_WIDTH * scale) {
            box.width = SCREEN_WIDTH * scale;
            box.height = SCREEN_HEIGHT * scale;
            box.x = (output_width - box.width) / 2;
            box.y = (output_height - box.height) / 2;
        }
        return box;
    }
    if (scale != SCALE_FIT)
        return letterbox_fit(output_width, output_height);
    int width = output_width, height = output_height;
    if (output_width * SCREEN_HEIGHT <= output_height * SCREEN_WIDTH)
        height = output_width * SCREEN_HEIGHT / SCREEN_WIDTH;
    else
        width = output_height * SCREEN_WIDTH / SCREEN_HEIGHT;
    return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

int letterbox_upscale(const Letterbox& box)
{
    // Both sides must be multiples by the same factor; otherwise the picture would be stretched
    // and needs the smooth path.
    bool whole = box.width % SCREEN_WIDTH == 0 && box.height % SCREEN_HEIGHT == 0 &&
                 box.width / SCREEN_WIDTH == box.height / SCREEN_HEIGHT;
    if (box.width <= 0 || whole)
        return 0;
    // Rounds up: a box 1000 wide gives 1639 / 640 = 2, so the sharp enlargement is at least as
    // large as the box.
    return (box.width + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
}

void letterbox_to_screen(const Letterbox& box, int px, int py, int& screen_x, int& screen_y)
{
    // Keeps the divisions below from dividing by zero.
    if (box.width <= 0 || box.height <= 0) {
        screen_x = SCREEN_WIDTH / 2;
        screen_y = SCREEN_HEIGHT / 2;
        return;
    }
    // The offset from the picture's corner is widened before multiplying, so the product cannot
    // overflow an int.
    screen_x = floor_div(static_cast<long long>(px - box.x) * SCREEN_WIDTH, box.width);
    screen_y = floor_div(static_cast<long long>(py - box.y) * SCREEN_HEIGHT, box.height);
}

int letterbox_start_scale(int desktop_width, int desktop_height)
{
    // Twice the screen needs an area of at least 1280 x 992, the 32 being the title bar.
    bool fits = desktop_width >= 2 * SCREEN_WIDTH &&
                desktop_height >= 2 * SCREEN_HEIGHT + TITLE_BAR_ALLOWANCE;
    return fits ? 2 : 1;
}

namespace {
// The largest whole scale, at most most, whose window fits the area; 1 at least.
int fitting_scale(int most, int area_width, int area_height)
{
    int scale = most;
    // Both sides must fit: from 4 on a 1920 x 1080 area, 4 is too wide, 3 is too high (1440), and
    // 2 is taken. The loop stops at 1 even when the area is smaller than the screen.
    while (scale > 1 && (SCREEN_WIDTH * scale > area_width || SCREEN_HEIGHT * scale > area_height))
        --scale;
    return scale;
}

int at_least(int value, int least) { return value < least ? least : value; }
int at_most(int value, int most) { return value > most ? most : value; }
}  // namespace

StartWindow letterbox_start_window(const WindowSettings& s, int area_x, int area_y, int area_width,
                                   int area_height)
{
    const bool known = area_width > 0 && area_height > 0;
    StartWindow w{0, 0, 0, 0, 0};
    if (s.width > 0 && s.height > 0) {
        w.width = s.width;
        w.height = s.height;
        // A saved size that fits, or whose area is not known, passes unchanged here, whole
        // multiple or not.
        if (known && (w.width > area_width || w.height > area_height)) {
            if (s.scale == SCALE_FIT) {
                w.width = at_most(w.width, area_width);
                w.height = at_most(w.height, area_height);
            } else {
                // The whole scale the saved size contains, 1 at least, is where the search starts.
                // A saved 2000 x 1500 holds 3; on a 1920 x 1080 area that drops to 2, and a scale
                // of 1 asked for would cap it at 1.
                const int held = at_least(at_most(w.width / SCREEN_WIDTH, w.height / SCREEN_HEIGHT), 1);
                const int scale = fitting_scale(s.scale > 0 ? at_most(held, s.scale) : held,
                                                area_width, area_height);
                w.width = SCREEN_WIDTH * scale;
                w.height = SCREEN_HEIGHT * scale;
            }
        }
    } else {
        int scale = s.scale;
        if (scale > 0) {
            const int asked = scale;
            if (known)
                scale = fitting_scale(asked, area_width, area_height);
            // Set in this branch alone, so it stays 0 for a saved size and for the choices that
            // name no number.
            w.scale_taken = scale;
        } else {
            scale = known ? letterbox_start_scale(area_width, area_height) : 1;
        }
        w.width = SCREEN_WIDTH * scale;
        w.height = SCREEN_HEIGHT * scale;
    }
    // Applied after the fitting, so an area smaller than the screen still gets a window of the
    // full screen size.
    w.width = at_most(at_least(w.width, SCREEN_WIDTH), WINDOW_SIDE_MOST);
    w.height = at_most(at_least(w.height, SCREEN_HEIGHT), WINDOW_SIDE_MOST);
    if (known) {
        // A window larger than the area starts at the area's corner instead of at a negative
        // offset that would push its top left outside.
        w.x = area_x + at_least((area_width - w.width) / 2, 0);
        w.y = area_y + at_least((area_height - w.height) / 2, 0);
    }
    return w;
}
