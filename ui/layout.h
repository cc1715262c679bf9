// Where each part of the 640 x 480 picture lies. Coordinates are screen
// pixels; a right or bottom edge is the last pixel drawn (both corners of a
// bar are included).
#pragma once
#include <cstdint>

// The field view: a square whose frame lines run along x and y = 40 and 440.
// A press counts in it from 40 up to 439; the cells' squares begin at 40.
constexpr std::int16_t VIEW_LEFT = 40;
constexpr std::int16_t VIEW_TOP = 40;
constexpr std::int16_t VIEW_RIGHT = 440;
constexpr std::int16_t VIEW_BOTTOM = 440;
constexpr std::int16_t VIEW_SIDE = VIEW_RIGHT - VIEW_LEFT;  // 400: 100 cells of pitch 4

// The dialogs' white box: the view inside its frame. The dialogs' buttons
// stand in one column, button i at (DIALOG_COLUMN, dialog_button_top(i)).
constexpr std::int16_t DIALOG_LEFT = 41;
constexpr std::int16_t DIALOG_TOP = 41;
constexpr std::int16_t DIALOG_RIGHT = 439;
constexpr std::int16_t DIALOG_BOTTOM = 439;
constexpr std::int16_t DIALOG_COLUMN = 120;
constexpr std::int16_t dialog_button_top(int i) { return static_cast<std::int16_t>(45 + 32 * i); }

// The panel column: the buttons' left edge and the last pixel of their width.
// A press counts in the panel strictly between the two.
constexpr std::int16_t PANEL_LEFT = 490;
constexpr std::int16_t PANEL_RIGHT = 614;
// The panel buttons' top edges, from the top of the screen down.
constexpr std::int16_t RUN_BUTTON_TOP = 5;
constexpr std::int16_t ZOOM_BUTTON_TOP = 37;
constexpr std::int16_t SAVE_BUTTON_TOP = 69;
constexpr std::int16_t LOAD_BUTTON_TOP = 101;
constexpr std::int16_t CLEAR_BUTTON_TOP = 133;
constexpr std::int16_t TWO_RACES_BUTTON_TOP = 165;
constexpr std::int16_t TURBO_BUTTON_TOP = 197;
constexpr std::int16_t HELP_BUTTON_TOP = 411;
constexpr std::int16_t EXIT_BUTTON_TOP = 443;
// During a run the pointer is kept right of this column.
constexpr std::int16_t RUN_POINTER_LEFT = 450;

// The race selector: the square between the mode buttons and Help.
constexpr std::int16_t SELECTOR_LEFT = 500;
constexpr std::int16_t SELECTOR_TOP = 260;
constexpr std::int16_t SELECTOR_RIGHT = 600;
constexpr std::int16_t SELECTOR_BOTTOM = 360;

// The title strip above the view, where the two-race title and the step
// report are written.
constexpr std::int16_t TITLE_LEFT = 0;
constexpr std::int16_t TITLE_TOP = 0;
constexpr std::int16_t TITLE_RIGHT = 480;
constexpr std::int16_t TITLE_BOTTOM = 16;

// The column of the mode marks, left of the mode buttons.
constexpr std::int16_t MARKS_LEFT = 470;
constexpr std::int16_t MARKS_RIGHT = 485;

// The font's own mark, glyph 255, in the bottom-left corner.
constexpr std::int16_t CORNER_GLYPH_X = 1;
constexpr std::int16_t CORNER_GLYPH_Y = 470;
