// The control panel and its loop: cell editing in the view, the buttons and
// the race selector in the panel column, and the commands they run.
#include "app/control_loop.h"

#include <cstddef>
#include <cstdint>

#include "app/dropped_file.h"
#include "app/editing.h"
#include "app/modes.h"
#include "app/panel_buttons.h"
#include "app/run_mode.h"
#include "app/slot_messages.h"
#include "app/stroke.h"
#include "app/time_keys.h"
#include "app/window_title.h"
#include "dialogs/help.h"
#include "dialogs/slots.h"
#include "life/field.h"
#include "platform/keyboard.h"
#include "time/undo.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"
#include "view/run.h"
#include "view/zoom_dialog.h"
#include "words/words.h"

namespace {
void paint_selector(std::int16_t colour)
{
    setfillstyle(SOLID_FILL, colour);
    bar(SELECTOR_LEFT, SELECTOR_TOP, SELECTOR_RIGHT, SELECTOR_BOTTOM);
}

// The race selector's switch: red to green, green to red, and its square.
void switch_race(std::int16_t& race, std::int16_t& colour)
{
    const bool red = colour == cell_colour(RED);
    race = red ? GREEN : RED;
    colour = cell_colour(red ? GREEN : RED);
    paint_selector(colour);
}

// The repaint that follows every dialog: the whole view at the current settings.
void repaint_view(MouseState& mouse)
{
    clear_shown();
    mouse_hide(mouse);
    draw_grid();
    draw_field();
    mouse_show(mouse);
}

constexpr std::size_t panel_index(PanelCommand command)
{
    std::size_t i = 0;
    while (i + 1 < PANEL_BUTTON_COUNT && PANEL_BUTTONS[i].command != command)
        ++i;
    return i;
}

bool in_view(const MouseState& m)
{
    return m.x >= VIEW_LEFT && m.x < VIEW_RIGHT && m.y >= VIEW_TOP && m.y < VIEW_BOTTOM;
}

// Runs the command of a pressed panel button to its end, with what it leaves
// for the loop to do afterwards.
void run_command(PanelCommand command, MouseState& mouse, std::int16_t& quit)
{
    switch (command) {
    case PanelCommand::EXIT:
        quit = 1;
        break;
    case PanelCommand::TURBO:
        turbo = turbo == 0 ? 1 : 0;
        draw_turbo_mark();
        break;
    case PanelCommand::RUN:
        run_mode();
        break;
    case PanelCommand::ZOOM:
        zoom_dialog();
        repaint_view(mouse);
        break;
    case PanelCommand::SAVE: {
        SlotOutcome outcome = save_dialog();
        repaint_view(mouse);
        report_slot_outcome(outcome);
        break;
    }
    case PanelCommand::CLEAR:
        undo_begin();
        copy_field_to_shown();
        clear_field();
        step_count = 0;
        mouse_hide(mouse);
        draw_field();
        mouse_show(mouse);
        undo_commit();
        break;
    case PanelCommand::HELP:
        mouse_hide(mouse);
        help_command();
        draw_grid();
        draw_field();
        mouse_show(mouse);
        break;
    case PanelCommand::LOAD: {
        undo_begin();
        SlotOutcome outcome = load_dialog();
        repaint_view(mouse);
        report_slot_outcome(outcome);
        undo_commit();  // kept when the field changed
        break;
    }
    case PanelCommand::TWO_RACES:
        mouse_hide(mouse);
        toggle_two_races();
        mouse_show(mouse);
        break;
    }
}
}  // namespace

void control_loop()
{
    std::int16_t selected_race = RED;
    std::int16_t selected_colour = cell_colour(RED);
    std::int16_t quit = 0;
    MouseState mouse;

    load_font();
    draw_corner_glyph();

    const ScreenWords& w = words().screen;
    Button buttons[PANEL_BUTTON_COUNT];
    for (std::size_t i = 0; i < PANEL_BUTTON_COUNT; ++i)
        button_create(buttons[i], w.*PANEL_BUTTONS[i].label, PANEL_LEFT, PANEL_BUTTONS[i].top);

    paint_selector(selected_colour);
    draw_turbo_mark();
    draw_grid();
    draw_field();
    mouse_reset(mouse);
    mouse_show(mouse);
    dropped_files_start();

    while (quit == 0) {
        // Only here does the loop wait for input: a file dropped now is taken,
        // one dropped during a command refused.
        dropped_files_listen(true);
        time_keys_listen(TIME_KEYS_CONTROL_LOOP);
        mouse_read(mouse);
        time_keys_listen(TIME_KEYS_NOBODY);
        dropped_files_listen(false);
        window_title_tick();  // a notice runs out
        if (undo_open() && !(mouse.left && in_view(mouse)))
            undo_commit();  // a stroke of painting has ended
        if (dropped_file_waiting()) {
            editing_drop(mouse);  // the field is replaced: no selection or paste stays on it
            undo_begin();
            if (dropped_file_load(static_cast<std::uint8_t>(selected_race)))
                repaint_view(mouse);  // as after Load
            undo_commit();
        }
        // A key that stands for a button is a press on it (Space on "Запуск").
        const LoopKey key = time_keys_act(mouse, static_cast<std::uint8_t>(selected_race));
        if (key.what == LoopKey::PRESS)
            buttons[panel_index(key.command)].state = 1;
        else if (key.what == LoopKey::RACE) {
            mouse_hide(mouse);
            switch_race(selected_race, selected_colour);
            mouse_show(mouse);
        }
        std::int16_t pitch = pitch_for_zoom(zoom);

        // A floating pattern follows the pointer; a left press in the view
        // places it, or with Shift held selects, or edits the cell under the
        // pointer (a drag that jumped more than a pitch paints the cells it
        // jumped over too).
        editing_follow(mouse);
        if (in_view(mouse) && mouse.left && editing_floating()) {
            editing_place(mouse, static_cast<std::uint8_t>(selected_race));
        } else if (in_view(mouse) && mouse.left && (keyboard_shift_as_read() & (SHIFT_LEFT | SHIFT_RIGHT))) {
            editing_select(mouse);
        } else if (in_view(mouse) && mouse.left) {
            editing_drop(mouse);
            if (!undo_open())
                undo_begin();  // a stroke of painting begins
            const auto race = static_cast<std::uint8_t>(selected_race);
            stroke_toggle(mouse, mouse.x, mouse.y, race, selected_colour);
            MouseState left_at;
            wait_leave(pitch, left_at);
            if (left_at.left)
                stroke_between(mouse, mouse.x, mouse.y, left_at.x, left_at.y, race, selected_colour);
            window_title_refresh();
        }

        // A left press in the panel column presses a button or switches the race.
        if (mouse.left && mouse.x > PANEL_LEFT && mouse.x < PANEL_RIGHT) {
            mouse_hide(mouse);
            for (std::size_t i : panel_order(&PanelButton::tracked))
                button_track(buttons[i], mouse.x, mouse.y);
            if (mouse.x > SELECTOR_LEFT && mouse.x < SELECTOR_RIGHT && mouse.y > SELECTOR_TOP &&
                mouse.y < SELECTOR_BOTTOM) {
                switch_race(selected_race, selected_colour);
                mouse_show(mouse);
                wait_release(BUTTON_LEFT);  // one switch per press
            }
            mouse_show(mouse);  // a second show leaves a visible pointer as it is
        }

        // The commands start while the left button is still down.
        bool any_pressed = false;
        for (std::size_t i : panel_order(&PanelButton::dispatched)) {
            if (buttons[i].state == 1) {
                editing_drop(mouse);
                run_command(PANEL_BUTTONS[i].command, mouse, quit);
                any_pressed = true;
            }
        }
        if (any_pressed) {
            wait_release(BUTTON_LEFT);
            for (Button& b : buttons)
                b.state = 0;
            mouse_hide(mouse);
            for (std::size_t i : panel_order(&PanelButton::redrawn))
                button_draw_up(buttons[i]);  // also covers the label run mode left on Run
            mouse_show(mouse);
            window_title_refresh();
        }
    }

    mouse_hide(mouse);
    for (Button& b : buttons)
        button_destroy(b);
}
