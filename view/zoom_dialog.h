// The Zoom command: 1:1, or 2:1, 5:1, 10:1 round a picked origin.
#pragma once

// Sets zoom, view_x and view_y; leaves the view's repaint to the caller.
// Besides the mouse: the Up and Down arrows ring a button and Enter presses
// it, the digits 1, 2, 5 and 0 press "1:1" … "10:1", Escape "Отмена".
void zoom_dialog();
// Lets the user click, on a 1:1 picture, the new top-left cell of the view.
void pick_view_origin();
// The same, or with the keys: the arrows move a frame of the cells the
// magnified view shows (cells a side) and Enter takes its top-left cell.
// False when Escape gave up, the origin left as it was.
bool pick_view_origin(int cells);
