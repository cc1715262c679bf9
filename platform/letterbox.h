// Where the 640 x 480 picture sits in a window, and the way back from a
// window position to a screen pixel. Sharp integer scaling whenever the
// window holds the picture at least once; the rest of the window is a black
// border (letterbox). All sizes are in output pixels.
#pragma once

struct Letterbox {
    int x, y;           // top left corner of the picture in the window
    int width, height;  // size of the picture: a whole multiple of 640 x 480
                        // when the window is at least that large
};

// The largest whole scale that fits output_width x output_height, centred.
// A window smaller than the picture gets it shrunk to fit, keeping 4:3
// (nearest neighbour, the only case that is not sharp). A window of no area
// gets a picture of no area.
Letterbox letterbox_fit(int output_width, int output_height);

// The picture's place for a scale choice (platform/display.h): SCALE_WHOLE
// as letterbox_fit; SCALE_FIT the largest 4:3 picture that fits, of any
// size; N > 0 N times, or letterbox_fit's whole scale when N times does not fit.
Letterbox letterbox_place(int output_width, int output_height, int scale);

// How many times the picture is first enlarged, sharp, before it is scaled
// smoothly to the box: the next whole number above the box's size; 0 when
// the box is a whole multiple of the screen (drawn sharp, directly).
int letterbox_upscale(const Letterbox& box);

// The screen pixel under output pixel (px, py): rounded down, so each screen
// pixel owns exactly its square of the window. Positions on the border give
// coordinates outside 0..639 x 0..479 (the mouse driver keeps the pointer
// inside its range). An empty picture gives the screen's centre.
void letterbox_to_screen(const Letterbox& box, int px, int py, int& screen_x, int& screen_y);

// The window's scale at start-up for a desktop area of the given size:
// 2 when a 1280 x 960 window with its title bar fits, 1 otherwise.
int letterbox_start_scale(int desktop_width, int desktop_height);

struct WindowSettings;

// The window at start-up, on the desktop's usable area (x, y, width, height;
// a width of 0 when it is not known).
struct StartWindow {
    int x, y;           // its place, fully inside the area when it fits at all
    int width, height;  // its size, 640 x 480 at least
    int scale_taken;    // with a scale asked for and no size: the whole scale
                        // the window has; below the one asked when that did
                        // not fit (0 otherwise)
};
// A size the user left, when it fits; one larger than the area reduced to
// the largest that fits at the scale asked for (any size for SCALE_FIT, else
// the largest whole multiple of 640 x 480 that fits, and no more than N for
// a scale N); without a size, N times the screen or the largest smaller
// whole scale that fits, and for "auto" and "fit" twice the screen when the
// area holds it. Centred in the area.
StartWindow letterbox_start_window(const WindowSettings& settings, int area_x, int area_y,
                                   int area_width, int area_height);
