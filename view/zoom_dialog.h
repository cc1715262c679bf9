// The Zoom command: 1:1, or 2:1, 5:1, 10:1 round a picked origin.
#pragma once

// Sets zoom, view_x and view_y; leaves the view's repaint to the caller.
void zoom_dialog();
// Lets the user click, on a 1:1 picture, the new top-left cell of the view.
void pick_view_origin();
