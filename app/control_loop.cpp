// The control panel and its loop: cell editing in the view, the buttons and
// the race selector in the panel column, and the commands they run.
#include "app/control_loop.h"

#include <cstdint>
#include <initializer_list>

#include "app/dropped_file.h"
#include "app/modes.h"
#include "app/run_mode.h"
#include "app/slot_messages.h"
#include "app/title.h"
#include "dialogs/help.h"
#include "dialogs/slots.h"
#include "life/field.h"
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

// The repaint that follows every dialog: the whole view at the current settings.
void repaint_view(MouseState& mouse)
{
    clear_shown();
    mouse_hide(mouse);
    draw_grid();
    draw_field();
    mouse_show(mouse);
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
    Button run_button, zoom_button, save_button, load_button, clear_button;
    Button help_button, exit_button, two_races_button, turbo_button;
    button_create(run_button, w.run, PANEL_LEFT, RUN_BUTTON_TOP);
    button_create(zoom_button, w.zoom, PANEL_LEFT, ZOOM_BUTTON_TOP);
    button_create(save_button, w.save, PANEL_LEFT, SAVE_BUTTON_TOP);
    button_create(load_button, w.load, PANEL_LEFT, LOAD_BUTTON_TOP);
    button_create(clear_button, w.clear, PANEL_LEFT, CLEAR_BUTTON_TOP);
    button_create(help_button, w.help, PANEL_LEFT, HELP_BUTTON_TOP);
    button_create(exit_button, w.exit, PANEL_LEFT, EXIT_BUTTON_TOP);
    button_create(two_races_button, w.two_races, PANEL_LEFT, TWO_RACES_BUTTON_TOP);
    button_create(turbo_button, w.turbo, PANEL_LEFT, TURBO_BUTTON_TOP);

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
        mouse_read(mouse);
        dropped_files_listen(false);
        title_tick();  // a notice runs out
        if (dropped_file_load(static_cast<std::uint8_t>(selected_race)))
            repaint_view(mouse);  // as after Load
        std::int16_t pitch = pitch_for_zoom(zoom);

        // A left press in the view edits the cell under the pointer.
        if (mouse.x >= VIEW_LEFT && mouse.x < VIEW_RIGHT && mouse.y >= VIEW_TOP &&
            mouse.y < VIEW_BOTTOM && mouse.left) {
            int column = ((mouse.x - VIEW_LEFT) / pitch + view_x) % FIELD_SIDE;
            int row = ((mouse.y - VIEW_TOP) / pitch + view_y) % FIELD_SIDE;
            std::uint8_t& cell = field[cell_index(column, row)];
            std::int16_t colour;
            if (cell == selected_race) {
                cell = EMPTY;
                colour = cell_colour(EMPTY);
            } else {
                cell = static_cast<std::uint8_t>(selected_race);
                colour = selected_colour;
            }
            mouse_hide(mouse);
            draw_cell(static_cast<std::int16_t>(mouse.x / pitch * pitch),
                      static_cast<std::int16_t>(mouse.y / pitch * pitch), colour);
            mouse_show(mouse);
            wait_leave(pitch);
            title_refresh();
        }

        // A left press in the panel column presses a button or switches the race.
        if (mouse.left && mouse.x > PANEL_LEFT && mouse.x < PANEL_RIGHT) {
            mouse_hide(mouse);
            for (Button* b : {&run_button, &zoom_button, &save_button, &load_button, &clear_button,
                              &help_button, &exit_button, &turbo_button, &two_races_button})
                button_track(*b, mouse.x, mouse.y);
            if (mouse.x > SELECTOR_LEFT && mouse.x < SELECTOR_RIGHT && mouse.y > SELECTOR_TOP &&
                mouse.y < SELECTOR_BOTTOM) {
                if (selected_colour == cell_colour(RED)) {
                    selected_race = GREEN;
                    selected_colour = cell_colour(GREEN);
                } else {
                    selected_race = RED;
                    selected_colour = cell_colour(RED);
                }
                paint_selector(selected_colour);
                mouse_show(mouse);
                wait_release(BUTTON_LEFT);  // one switch per press
            }
            mouse_show(mouse);  // a second show leaves a visible pointer as it is
        }

        // The commands start while the left button is still down.
        if (exit_button.state == 1)
            quit = 1;
        if (turbo_button.state == 1) {
            turbo = turbo == 0 ? 1 : 0;
            draw_turbo_mark();
        }
        if (run_button.state == 1)
            run_mode();
        if (zoom_button.state == 1) {
            zoom_dialog();
            repaint_view(mouse);
        }
        if (save_button.state == 1) {
            save_dialog();
            repaint_view(mouse);
            report_slot_outcome();
        }
        if (clear_button.state == 1) {
            copy_field_to_shown();
            clear_field();
            step_count = 0;
            mouse_hide(mouse);
            draw_field();
            mouse_show(mouse);
        }
        if (help_button.state == 1) {
            mouse_hide(mouse);
            help_command();
            draw_grid();
            draw_field();
            mouse_show(mouse);
        }
        if (load_button.state == 1) {
            load_dialog();
            repaint_view(mouse);
            report_slot_outcome();
        }
        if (two_races_button.state == 1) {
            mouse_hide(mouse);
            toggle_two_races();
            mouse_show(mouse);
        }

        Button* in_redraw_order[] = {&two_races_button, &turbo_button, &run_button,
                                     &zoom_button,      &save_button,  &load_button,
                                     &clear_button,     &help_button,  &exit_button};
        bool any_pressed = false;
        for (Button* b : in_redraw_order)
            any_pressed = any_pressed || b->state == 1;
        if (any_pressed) {
            wait_release(BUTTON_LEFT);
            for (Button* b : in_redraw_order)
                b->state = 0;
            mouse_hide(mouse);
            for (Button* b : in_redraw_order)
                button_draw_up(*b);  // also covers the label run mode left on Run
            mouse_show(mouse);
            title_refresh();
        }
    }

    mouse_hide(mouse);
    for (Button* b : {&run_button, &zoom_button, &save_button, &load_button, &clear_button,
                      &help_button, &exit_button, &two_races_button, &turbo_button})
        button_destroy(*b);
}
