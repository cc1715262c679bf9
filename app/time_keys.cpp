// What the time keys do.
#include "app/time_keys.h"

#include "app/editing.h"
#include "app/history_plot.h"
#include "app/library_choice.h"
#include "app/random_field.h"
#include "app/run_mode.h"
#include "app/window_title.h"
#include "dialogs/key_page.h"
#include "life/field.h"
#include "time/timeline.h"
#include "time/undo.h"
#include "ui/dialog_keys.h"
#include "view/run.h"
#include "words/words.h"

namespace {
bool page_closed = false;

constexpr unsigned KEPT_KEYS = 16;  // a power of two
WindowKey kept[KEPT_KEYS];
unsigned head = 0, tail = 0;  // keys [head, tail) wait

// The field changes under the view: shown takes the field as the screen
// shows it, so that the redraw paints exactly the cells that changed.
template <typename Change>
void change_field(MouseState& mouse, Change change)
{
    copy_field_to_shown();
    if (change()) {
        mouse_hide(mouse);
        draw_field();
        mouse_show(mouse);
    }
}

// One generation, as a press held on "Запуск" gives it, without the label.
void step_once(MouseState& mouse)
{
    mouse_hide(mouse);
    run_view_whole();
    timeline_steps_begin();
    run_start();
    run_one_generation();
    run_finish();
    mouse_show(mouse);
}

bool page_key_pressed() { return page_closed; }

// A page over the view (F1's keys, G's plot) until a key or a click.
template <typename Page>
void show_page(MouseState& mouse, const char* said, Page page)
{
    mouse_hide(mouse);
    page_closed = false;
    time_keys_listen(TIME_KEYS_PAGE);
    window_say_open(said);
    page();
    time_keys_listen(TIME_KEYS_NOBODY);
    window_say_open(nullptr);
    draw_grid();
    draw_field();
    mouse_show(mouse);
}

void show_key_page(MouseState& mouse)
{
    show_page(mouse, words().say.open_keys, [] {
        const ScreenWords& w = words().screen;
        key_page(w.key_page_lines, KEY_PAGE_LINES, w.key_page_prompt, page_key_pressed);
    });
}

void show_plot_page(MouseState& mouse)
{
    show_page(mouse, words().say.open_plot, [] {
        draw_history_plot(nullptr);
        page_wait(page_key_pressed);
    });
}

// An undoable change made by a key.
template <typename Change>
void undoable(MouseState& mouse, Change change)
{
    undo_begin();
    change_field(mouse, change);
    undo_commit();
}

// The keys that press a panel button.
bool pressing(WindowKey key, PanelCommand& command)
{
    switch (key) {
    case WINDOW_KEY_RUN: command = PanelCommand::RUN; return true;
    case WINDOW_KEY_ZOOM: command = PanelCommand::ZOOM; return true;
    case WINDOW_KEY_SAVE: command = PanelCommand::SAVE; return true;
    case WINDOW_KEY_LOAD: command = PanelCommand::LOAD; return true;
    case WINDOW_KEY_CLEAR: command = PanelCommand::CLEAR; return true;
    case WINDOW_KEY_TURBO: command = PanelCommand::TURBO; return true;
    case WINDOW_KEY_HELP: command = PanelCommand::HELP; return true;
    case WINDOW_KEY_EXIT: command = PanelCommand::EXIT; return true;
    default:
        if (key == WINDOW_KEY_DIGIT_0 + 2) {
            command = PanelCommand::TWO_RACES;
            return true;
        }
        return false;
    }
}
}  // namespace

void time_key(WindowKey key)
{
    if (dialog_keys_are_open()) {
        dialog_key_push(key);
        return;
    }
    switch (time_keys_listener()) {
    case TIME_KEYS_PAGE:
        page_closed = page_closed || key != WINDOW_KEY_SCREENSHOT;
        return;
    case TIME_KEYS_RUN:
        run_plot_key(key);
        if (key == WINDOW_KEY_RUN)
            time_keys_ask_stop();
        if (key == WINDOW_KEY_STOP_SETTLED) {
            stop_when_settled = !stop_when_settled;
            window_title_refresh();
        }
        return;
    // Keys typed while a command runs (T, then 2 at once) act after it.
    case TIME_KEYS_NOBODY:
    case TIME_KEYS_CONTROL_LOOP:
        if (key >= WINDOW_KEY_RUN && key < WINDOW_KEY_OTHER && tail - head < KEPT_KEYS)
            kept[tail++ % KEPT_KEYS] = key;
        return;
    }
}

LoopKey time_keys_act(MouseState& mouse, std::uint8_t race)
{
    while (head != tail) {
        WindowKey key = kept[head++ % KEPT_KEYS];
        undo_commit();  // a stroke of painting under way ends here
        if (editing_key(key, mouse, race)) {
            window_title_refresh();
            continue;
        }
        if (key == WINDOW_KEY_LIBRARY) {  // its choice floats as a paste does
            Pattern chosen;
            const bool any = library_choice(mouse, chosen);
            editing_repaint(mouse);
            if (any)
                editing_float(chosen, mouse, race);
            continue;
        }
        editing_drop(mouse);  // every other key changes the field or the view
        LoopKey ask;
        if (pressing(key, ask.command)) {
            ask.what = LoopKey::PRESS;
            return ask;
        }
        switch (key) {
        case WINDOW_KEY_RACE: ask.what = LoopKey::RACE; return ask;
        case WINDOW_KEY_STEP:
        case WINDOW_KEY_RIGHT: step_once(mouse); break;
        case WINDOW_KEY_BACK:
        case WINDOW_KEY_LEFT: change_field(mouse, timeline_back); break;
        case WINDOW_KEY_FIRST: undoable(mouse, timeline_first); break;
        case WINDOW_KEY_UNDO:
            change_field(mouse, undo_last);
            timeline_note_again();
            break;
        case WINDOW_KEY_REDO:
            change_field(mouse, redo_last);
            timeline_note_again();
            break;
        case WINDOW_KEY_RANDOM:
        case WINDOW_KEY_RANDOM_BOTH:
            undoable(mouse, [&] {
                random_fill(field, race, key == WINDOW_KEY_RANDOM_BOTH);
                return true;
            });
            break;
        case WINDOW_KEY_STOP_SETTLED: stop_when_settled = !stop_when_settled; break;
        case WINDOW_KEY_KEYS_PAGE: show_key_page(mouse); break;
        case WINDOW_KEY_PLOT: show_plot_page(mouse); break;
        default: break;
        }
        window_title_refresh();
    }
    return {};
}
