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
    int scale = scale_x < scale_y ? scale_x : scale_y;
    int width, height;
    if (scale >= 1) {
        width = SCREEN_WIDTH * scale;
        height = SCREEN_HEIGHT * scale;
    } else if (output_width * SCREEN_HEIGHT <= output_height * SCREEN_WIDTH) {
        width = output_width;  // narrower than 4:3: full width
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
    bool whole = box.width % SCREEN_WIDTH == 0 && box.height % SCREEN_HEIGHT == 0 &&
                 box.width / SCREEN_WIDTH == box.height / SCREEN_HEIGHT;
    if (box.width <= 0 || whole)
        return 0;
    return (box.width + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
}

void letterbox_to_screen(const Letterbox& box, int px, int py, int& screen_x, int& screen_y)
{
    if (box.width <= 0 || box.height <= 0) {
        screen_x = SCREEN_WIDTH / 2;
        screen_y = SCREEN_HEIGHT / 2;
        return;
    }
    screen_x = floor_div(static_cast<long long>(px - box.x) * SCREEN_WIDTH, box.width);
    screen_y = floor_div(static_cast<long long>(py - box.y) * SCREEN_HEIGHT, box.height);
}

int letterbox_start_scale(int desktop_width, int desktop_height)
{
    bool fits = desktop_width >= 2 * SCREEN_WIDTH &&
                desktop_height >= 2 * SCREEN_HEIGHT + TITLE_BAR_ALLOWANCE;
    return fits ? 2 : 1;
}
