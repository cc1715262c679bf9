#include "app/editing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/dropped_file.h"
#include "app/modes.h"
#include "app/window_title.h"
#include "life/field.h"
#include "patterns/pattern_edit.h"
#include "patterns/field_export.h"
#include "platform/clipboard.h"
#include "time/undo.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"
#include "view/run.h"
#include "words/words.h"

namespace {
// Drawn over the view in colours no cell has: the frame of the selection
// and of a floating pattern, and the floating pattern's cells.
constexpr std::int16_t FRAME_COLOUR = COLOUR_LIGHT_BLUE;
constexpr std::int16_t FLOATING_RED = COLOUR_LIGHT_RED;
constexpr std::int16_t FLOATING_GREEN = COLOUR_LIGHT_GREEN;
constexpr std::int16_t FLOATING_OTHER = COLOUR_YELLOW;

Selection selection;

struct Floating {
    bool on = false;
    bool shown = false;  // drawn: the pointer is over the view
    Pattern pattern;
    std::uint8_t race = RED;  // the colour its two-state cells are drawn in
    int left = 0, top = 0;    // its top-left cell on the field
};
Floating floating;

// The program's own copy of what was copied last, for a paste the desktop's
// clipboard cannot give.
std::string own_copy;

int wrap(int v) { return ((v % FIELD_SIDE) + FIELD_SIDE) % FIELD_SIDE; }
int visible_cells() { return VIEW_SIDE / pitch_for_zoom(zoom); }

// The view's column (row) of field column (row) v counted from the view's
// first, 0..99.
int view_offset(int v, int origin) { return wrap(v - origin); }

// The field cell under the pointer, in the view's cells from its corner.
void view_cell_of(const MouseState& m, int& vx, int& vy)
{
    const int pitch = pitch_for_zoom(zoom), last = visible_cells() - 1;
    vx = std::clamp((m.x - VIEW_LEFT) / pitch, 0, last);
    vy = std::clamp((m.y - VIEW_TOP) / pitch, 0, last);
}

// The frame round the cells [left, left + width) x [top, top + height) of
// the field, as far as the view shows them.
void draw_frame(int left, int top, int width, int height)
{
    const int pitch = pitch_for_zoom(zoom), shown_cells = visible_cells();
    int first_x = shown_cells, last_x = -1, first_y = shown_cells, last_y = -1;
    for (int c = 0; c < shown_cells; ++c) {
        if (view_offset(view_x + c, left) < width) {
            first_x = std::min(first_x, c);
            last_x = c;
        }
        if (view_offset(view_y + c, top) < height) {
            first_y = std::min(first_y, c);
            last_y = c;
        }
    }
    if (last_x < 0 || last_y < 0)
        return;
    const auto x0 = static_cast<std::int16_t>(VIEW_LEFT + first_x * pitch);
    const auto x1 = static_cast<std::int16_t>(VIEW_LEFT + (last_x + 1) * pitch);
    const auto y0 = static_cast<std::int16_t>(VIEW_TOP + first_y * pitch);
    const auto y1 = static_cast<std::int16_t>(VIEW_TOP + (last_y + 1) * pitch);
    // Two pixels wide: on the grid line and just outside it, within the view.
    auto rectangle = [](int x_left, int y_top, int x_right, int y_bottom) {
        const auto l = static_cast<std::int16_t>(std::max<int>(x_left, VIEW_LEFT));
        const auto t = static_cast<std::int16_t>(std::max<int>(y_top, VIEW_TOP));
        const auto r = static_cast<std::int16_t>(std::min<int>(x_right, VIEW_RIGHT));
        const auto b = static_cast<std::int16_t>(std::min<int>(y_bottom, VIEW_BOTTOM));
        line(l, t, r, t);
        line(r, t, r, b);
        line(r, b, l, b);
        line(l, b, l, t);
    };
    setcolor(FRAME_COLOUR);
    rectangle(x0, y0, x1, y1);
    rectangle(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    setcolor(COLOUR_BLACK);
}

void draw_floating()
{
    const int pitch = pitch_for_zoom(zoom), shown_cells = visible_cells();
    const Pattern& p = floating.pattern;
    for (int i = 0; i < p.width; ++i) {
        const int c = view_offset(floating.left + i, view_x);
        if (c >= shown_cells)
            continue;
        for (int j = 0; j < p.height; ++j) {
            const int r = view_offset(floating.top + j, view_y);
            const std::uint8_t v = p.cells[i * FIELD_SIDE + j];
            if (r >= shown_cells || v == EMPTY)
                continue;
            const std::uint8_t race = p.two_state ? floating.race : v;
            const std::int16_t colour = race == RED ? FLOATING_RED : race == GREEN ? FLOATING_GREEN : FLOATING_OTHER;
            draw_cell(static_cast<std::int16_t>(VIEW_LEFT + c * pitch), static_cast<std::int16_t>(VIEW_TOP + r * pitch),
                      colour);
        }
    }
    draw_frame(floating.left, floating.top, p.width, p.height);
}

// The view as the field is, then the selection's frame and the floating
// pattern over it.
void repaint(MouseState& mouse)
{
    mouse_hide(mouse);
    clear_shown();
    draw_grid();
    draw_field();
    if (selection.on)
        draw_frame(selection.left, selection.top, selection.width, selection.height);
    if (floating.on && floating.shown)
        draw_floating();
    mouse_show(mouse);
}

bool over_view(const MouseState& m)
{
    return m.x >= VIEW_LEFT && m.x < VIEW_RIGHT && m.y >= VIEW_TOP && m.y < VIEW_BOTTOM;
}

// Where the floating pattern goes with the pointer: its centre on the cell.
void floating_at(const MouseState& m, int& left, int& top)
{
    int vx = 0, vy = 0;
    view_cell_of(m, vx, vy);
    left = wrap(view_x + vx - floating.pattern.width / 2);
    top = wrap(view_y + vy - floating.pattern.height / 2);
}

void notice(const char* format, int a, int b)
{
    char text[300];
    std::snprintf(text, sizeof text, format, a, b);
    window_title_notice(text);
}

// Copies the selection, or with none the whole field, to the clipboard as
// RLE, as `life-slot export` writes it; the box of its live cells.
void copy()
{
    std::string text;
    int width = FIELD_SIDE, height = FIELD_SIDE;
    if (selection.on) {
        Pattern p = pattern_of_region(field, selection.left, selection.top, selection.width, selection.height);
        text = pattern_to_rle(p, selection.left, selection.top, two_races != 0, turbo != 0);
        width = selection.width;
        height = selection.height;
    } else {
        text = field_export_rle(field, two_races != 0, turbo != 0, false);
    }
    own_copy = text;
    clipboard_put(text);
    notice(words().edit.copied, width, height);
}

// Empties the selection's cells (or, with none, the whole field), as one change.
void clear_cells(MouseState& mouse)
{
    undo_begin();
    if (selection.on) {
        for (int i = 0; i < selection.width; ++i)
            for (int j = 0; j < selection.height; ++j)
                field[cell_index(wrap(selection.left + i), wrap(selection.top + j))] = EMPTY;
    } else {
        clear_field();
    }
    selection.on = false;
    repaint(mouse);
    undo_commit();
    window_title_refresh();
}

void paste(MouseState& mouse, std::uint8_t race)
{
    std::string text;
    if (!clipboard_get(text))
        text = own_copy;
    if (text.empty()) {
        window_title_notice(words().edit.nothing_to_paste);
        return;
    }
    Pattern p;
    PatternError error;
    if (!pattern_parse(text.data(), text.size(), p, error)) {
        char why[300];
        std::snprintf(why, sizeof why, words().edit.not_pasted, error.message);
        window_title_notice(why);
        return;
    }
    editing_float(p, mouse, race);
}

template <typename Turn>
void turn(MouseState& mouse, Turn how)
{
    if (!floating.on)
        return;
    how(floating.pattern);
    floating_at(mouse, floating.left, floating.top);
    repaint(mouse);
}
}  // namespace

const Selection& editing_selection() { return selection; }
bool editing_floating() { return floating.on; }

void editing_select(MouseState& mouse)
{
    int x0 = 0, y0 = 0;
    view_cell_of(mouse, x0, y0);
    const Selection before = selection;
    int x1 = x0, y1 = y0;
    bool dragged = false;
    do {
        int x = 0, y = 0;
        view_cell_of(mouse, x, y);
        if (x != x1 || y != y1 || !dragged) {
            x1 = x;
            y1 = y;
            dragged = dragged || x1 != x0 || y1 != y0;
            if (dragged) {
                selection = {true, wrap(view_x + std::min(x0, x1)), wrap(view_y + std::min(y0, y1)),
                             std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
                repaint(mouse);
            }
        }
        mouse_read(mouse);
    } while (mouse.left);
    if (dragged)
        return;
    // A click: inside the selection it stays, outside it goes; with none it
    // selects the one cell.
    const int cx = wrap(view_x + x0), cy = wrap(view_y + y0);
    if (!before.on)
        selection = {true, cx, cy, 1, 1};
    else if (view_offset(cx, before.left) >= before.width || view_offset(cy, before.top) >= before.height)
        selection.on = false;
    repaint(mouse);
}

void editing_place(MouseState& mouse, std::uint8_t race)
{
    floating_at(mouse, floating.left, floating.top);
    undo_begin();
    pattern_paste(floating.pattern, floating.left, floating.top, race, field);
    floating.on = false;
    repaint(mouse);
    undo_commit();
    wait_release(BUTTON_LEFT);  // the press places it, and paints nothing
    window_title_refresh();
}

void editing_follow(MouseState& mouse)
{
    if (!floating.on)
        return;
    int left = 0, top = 0;
    floating_at(mouse, left, top);
    const bool visible = over_view(mouse);
    if (left == floating.left && top == floating.top && visible == floating.shown)
        return;
    floating.left = left;
    floating.top = top;
    floating.shown = visible;
    repaint(mouse);
}

void editing_float(const Pattern& p, MouseState& mouse, std::uint8_t race)
{
    selection.on = false;
    floating.on = true;
    floating.pattern = p;
    floating.race = race;
    floating.shown = over_view(mouse);
    floating_at(mouse, floating.left, floating.top);
    repaint(mouse);
    char text[300];
    std::snprintf(text, sizeof text, words().edit.floating, p.width, p.height);
    window_title_notice(with_comments(text, p).c_str());
}

bool editing_key(WindowKey key, MouseState& mouse, std::uint8_t race)
{
    switch (key) {
    case WINDOW_KEY_COPY: copy(); return true;
    case WINDOW_KEY_CUT:
        copy();
        clear_cells(mouse);
        return true;
    case WINDOW_KEY_DELETE:
        if (selection.on)
            clear_cells(mouse);
        return true;
    case WINDOW_KEY_PASTE: paste(mouse, race); return true;
    case WINDOW_KEY_ESCAPE:
        if (floating.on)
            floating.on = false;
        else
            selection.on = false;
        repaint(mouse);
        return true;
    case WINDOW_KEY_ROTATE_CLOCKWISE: turn(mouse, pattern_rotate_clockwise); return true;
    case WINDOW_KEY_ROTATE_ANTICLOCKWISE: turn(mouse, pattern_rotate_anticlockwise); return true;
    case WINDOW_KEY_FLIP_LEFT_RIGHT: turn(mouse, pattern_flip_left_right); return true;
    case WINDOW_KEY_FLIP_TOP_BOTTOM: turn(mouse, pattern_flip_top_bottom); return true;
    default: return false;
    }
}

void editing_drop(MouseState& mouse)
{
    if (!selection.on && !floating.on)
        return;
    selection.on = false;
    floating.on = false;
    repaint(mouse);
}

void editing_repaint(MouseState& mouse) { repaint(mouse); }
