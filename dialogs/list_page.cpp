/*
 * Shows a list in the white box and loops over keys and mouse until one line or nothing is chosen.
 * The page is not stored: it follows from the marked line as marked / LIST_PAGE_LINES, so moving
 * the mark is what turns pages. draw and line_at work from the same LIST_TOP and LINE_HEIGHT, so a
 * click meets the line painted there, and each repaint happens with the pointer hidden.
 */
#include "dialogs/list_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ui/dialog_keys.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"

namespace {
constexpr int LINE_HEIGHT = 16;
constexpr int LIST_TOP = DIALOG_TOP + 4 + 2 * LINE_HEIGHT + 4;
constexpr int NOTE_TOP = LIST_TOP + LIST_PAGE_LINES * LINE_HEIGHT + 4;
constexpr std::int16_t MARK_COLOUR = COLOUR_LIGHT_CYAN;

std::int16_t px(int v) { return static_cast<std::int16_t>(v); }

void draw(const ListPage& list, int marked)
{
    // With 40 lines of 18 a page, pages is 57 / 18 = 3, and mark 20 lies on page 1, shown as 2.
    const int page = marked / LIST_PAGE_LINES, pages = (list.count + LIST_PAGE_LINES - 1) / LIST_PAGE_LINES;
    setfillstyle(SOLID_FILL, COLOUR_WHITE);
    bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
    draw_text(list.title, DIALOG_LEFT + 8, DIALOG_TOP + 4);
    char line[64];
    std::snprintf(line, sizeof line, list.page_format, page + 1, std::max(pages, 1));
    draw_text(line, DIALOG_LEFT + 8, DIALOG_TOP + 4 + LINE_HEIGHT);
    for (int k = 0; k < LIST_PAGE_LINES; ++k) {
        const int i = page * LIST_PAGE_LINES + k;
        if (i >= list.count)
            break;
        const int y = LIST_TOP + k * LINE_HEIGHT;
        if (i == marked) {
            setfillstyle(SOLID_FILL, MARK_COLOUR);
            bar(DIALOG_LEFT + 4, px(y), DIALOG_RIGHT - 4, px(y + LINE_HEIGHT - 1));
        }
        draw_text(list.lines[i], DIALOG_LEFT + 8, px(y));
    }
    if (marked < list.count)
        draw_text(list.notes[marked], DIALOG_LEFT + 8, px(NOTE_TOP));
    draw_text(list.prompt, DIALOG_LEFT + 8, DIALOG_BOTTOM - LINE_HEIGHT - 2);
}

// The list's line under the pointer on the page of marked, or -1.
int line_at(const ListPage& list, const MouseState& m, int marked)
{
    if (m.x < DIALOG_LEFT || m.x > DIALOG_RIGHT || m.y < LIST_TOP || m.y >= LIST_TOP + LIST_PAGE_LINES * LINE_HEIGHT)
        return -1;
    const int i = marked / LIST_PAGE_LINES * LIST_PAGE_LINES + (m.y - LIST_TOP) / LINE_HEIGHT;
    return i < list.count ? i : -1;
}

bool in_box(const MouseState& m)
{
    return m.x >= DIALOG_LEFT && m.x <= DIALOG_RIGHT && m.y >= DIALOG_TOP && m.y <= DIALOG_BOTTOM;
}
}  // namespace

int list_page(const ListPage& list)
{
    // Returning here also keeps the remainders by list.count below from dividing by zero.
    if (list.count <= 0)
        return -1;
    MouseState mouse;
    dialog_keys_open();
    int marked = 0;
    draw(list, marked);
    mouse_show(mouse);
    do  // a button held as the page opens does nothing
        mouse_read(mouse);
    while (mouse.left || mouse.right || mouse.middle);
    int chosen = -2;  // -2: not yet
    while (chosen == -2) {
        mouse_read(mouse);
        int mark = marked;
        WindowKey key{};
        // Waiting keys are taken together before one repaint, so Down then Enter chooses the line
        // moved to, though it was never drawn as marked.
        while (chosen == -2 && (key = dialog_key_take()) != WindowKey{}) {
            switch (key) {
            case WINDOW_KEY_UP: mark = (mark + list.count - 1) % list.count; break;
            case WINDOW_KEY_DOWN: mark = (mark + 1) % list.count; break;
            case WINDOW_KEY_PAGE_UP: mark = std::max(0, mark - LIST_PAGE_LINES); break;
            case WINDOW_KEY_PAGE_DOWN: mark = std::min(list.count - 1, mark + LIST_PAGE_LINES); break;
            case WINDOW_KEY_ENTER: chosen = mark; break;
            case WINDOW_KEY_ESCAPE: chosen = -1; break;
            default: break;
            }
        }
        if (mouse.left) {
            // Takes marked, not mark: the click belongs to the page on the screen, which keys of
            // this pass may already have left.
            const int at = line_at(list, mouse, marked);
            if (at >= 0)
                chosen = at;
            else if (!in_box(mouse))
                chosen = -1;
        } else if (mouse.right) {
            // The first line of the next page, or of the first after the last: of 40 lines, 20
            // goes to 36 and 38 to 0. The release is waited for so that one press turns one page.
            mark = (mark / LIST_PAGE_LINES + 1) * LIST_PAGE_LINES;
            if (mark >= list.count)
                mark = 0;
            do
                mouse_read(mouse);
            while (mouse.right);
        }
        if (chosen == -2 && mark != marked) {
            marked = mark;
            mouse_hide(mouse);
            draw(list, marked);
            mouse_show(mouse);
        }
    }
    do
        mouse_read(mouse);
    while (mouse.left || mouse.right || mouse.middle);
    dialog_keys_close();
    mouse_hide(mouse);
    return chosen;
}
