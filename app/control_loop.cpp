// The control panel and its loop: cell editing in the view, the buttons and
// the race selector in the panel column, and the commands they run.
#include "app/control_loop.h"

#include <cstdint>
#include <initializer_list>

#include "app/modes.h"
#include "app/run_mode.h"
#include "dialogs/help.h"
#include "dialogs/slots.h"
#include "life/field.h"
#include "ui/button.h"
#include "ui/cp866.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/mouse.h"
#include "view/geometry.h"
#include "view/ring.h"
#include "view/run.h"
#include "view/zoom_dialog.h"

namespace {
// The race selector: the square between the mode buttons and Help.
constexpr std::int16_t SELECTOR_LEFT = 500, SELECTOR_TOP = 260;
constexpr std::int16_t SELECTOR_RIGHT = 600, SELECTOR_BOTTOM = 360;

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
    std::int16_t selected_colour = 4;
    std::int16_t quit = 0;
    MouseState mouse;

    load_font();
    draw_corner_glyph();

    Button run_button, zoom_button, save_button, load_button, clear_button;
    Button help_button, exit_button, two_races_button, turbo_button;
    button_create(run_button, "Запуск"_cp866, 490, 5);
    button_create(zoom_button, "Масштаб"_cp866, 490, 37);
    button_create(save_button, "Сохранить"_cp866, 490, 69);
    button_create(load_button, "Загрузить"_cp866, 490, 101);
    button_create(clear_button, "Очистить"_cp866, 490, 133);
    button_create(help_button, "Помощь"_cp866, 490, 411);
    button_create(exit_button, "Выход"_cp866, 490, 443);
    button_create(two_races_button, "Две Рассы"_cp866, 490, 165);
    button_create(turbo_button, "Turbo"_cp866, 490, 197);

    paint_selector(selected_colour);
    draw_turbo_mark();
    draw_grid();
    draw_field();
    mouse_reset(mouse);
    mouse_show(mouse);

    while (quit == 0) {
        mouse_read(mouse);
        std::int16_t pitch = static_cast<std::int16_t>(4 * zoom);

        // A left press in the view edits the cell under the pointer.
        if (mouse.x >= 40 && mouse.x < 440 && mouse.y >= 40 && mouse.y < 440 && mouse.left) {
            int column = ((mouse.x - 40) / pitch + view_x) % 100;
            int row = ((mouse.y - 40) / pitch + view_y) % 100;
            std::uint8_t& cell = field[column * 100 + row];
            std::int16_t colour;
            if (cell == selected_race) {
                cell = EMPTY;
                colour = 15;
            } else {
                cell = static_cast<std::uint8_t>(selected_race);
                colour = selected_colour;
            }
            mouse_hide(mouse);
            draw_cell(static_cast<std::int16_t>(mouse.x / pitch * pitch),
                      static_cast<std::int16_t>(mouse.y / pitch * pitch), colour);
            mouse_show(mouse);
            wait_leave(pitch);
        }

        // A left press in the panel column presses a button or switches the race.
        if (mouse.left && mouse.x > 490 && mouse.x < 614) {
            mouse_hide(mouse);
            for (Button* b : {&run_button, &zoom_button, &save_button, &load_button, &clear_button,
                              &help_button, &exit_button, &turbo_button, &two_races_button})
                button_track(*b, mouse.x, mouse.y);
            if (mouse.x > SELECTOR_LEFT && mouse.x < SELECTOR_RIGHT && mouse.y > SELECTOR_TOP &&
                mouse.y < SELECTOR_BOTTOM) {
                if (selected_colour == 4) {
                    selected_race = GREEN;
                    selected_colour = 2;
                } else {
                    selected_race = RED;
                    selected_colour = 4;
                }
                paint_selector(selected_colour);
                mouse_show(mouse);
                wait_release(1);  // one switch per press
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
            wait_release(1);
            for (Button* b : in_redraw_order)
                b->state = 0;
            mouse_hide(mouse);
            for (Button* b : in_redraw_order)
                button_draw_up(*b);  // also covers the label run mode left on Run
            mouse_show(mouse);
        }
    }

    mouse_hide(mouse);
    for (Button* b : {&run_button, &zoom_button, &save_button, &load_button, &clear_button,
                      &help_button, &exit_button, &two_races_button, &turbo_button})
        button_destroy(*b);
}
