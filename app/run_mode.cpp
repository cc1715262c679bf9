// Run mode: generations one after another until the label over the Run
// button is pressed.
#include "app/run_mode.h"

#include <cstdio>
#include <cstring>

#include "app/modes.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/mouse.h"
#include "view/geometry.h"
#include "view/run.h"

std::uint32_t step_count = 0;

namespace {
// The Run button's face without its outermost rows and columns.
bool in_stop_area(const MouseState& m) { return m.x > 490 && m.x < 614 && m.y > 5 && m.y < 27; }

// A press on Run shorter than this was a click: the run goes on. One held
// longer is a press-and-hold, which gives a single generation.
constexpr std::uint32_t CLICK_MS = 250;

void one_generation()
{
    copy_field_to_shown();
    if (turbo)
        two_races ? step_two_races_turbo() : step_one_race_turbo();
    else
        two_races ? step_two_races() : step_one_race();
    ++step_count;
    draw_field();  // the pointer cannot be over the view
}

// The step report, printed only under its chord: left and middle buttons at
// the stop press, Ctrl and Alt held, no Shift.
void report_steps(const MouseState& m)
{
    console_goto(1, 1);
    std::uint16_t shift = keyboard_shift_state();
    bool ctrl_alt = (shift & SHIFT_CTRL) && (shift & SHIFT_ALT);
    bool no_shift = !(shift & (SHIFT_LEFT | SHIFT_RIGHT));
    if (m.middle && ctrl_alt && no_shift) {
        char text[48];
        // The count is printed as the original's 32-bit long.
        long count = static_cast<std::int32_t>(step_count);
        std::snprintf(text, sizeof text, "Maked %.li steps.", count);
        console_write(text);
    }
}
}  // namespace

void run_mode()
{
    MouseState m;
    char label[12];
    std::memcpy(label, "STOP IT !!!", sizeof label);

    setfillstyle(SOLID_FILL, 7);
    mouse_hide(m);
    bar(492, 7, 612, 25);
    draw_text(label, 493, 8);
    mouse_show(m);
    mouse_set_range(m, 450, 640, 0, 480);

    if (zoom != 1) {
        zoom = 1;
        clear_shown();
        draw_grid();
        draw_field();
    }

    bool first = true;
    while (!(m.left && in_stop_area(m))) {
        one_generation();
        mouse_read(m);
        if (first && m.left && in_stop_area(m)) {
            // The press that started the run is still down: released soon, it
            // was a click and the run goes on.
            std::uint32_t start = clock_ms();
            while (m.left && clock_ms() - start < CLICK_MS)
                mouse_read(m);
        }
        first = false;
    }

    report_steps(m);
    mouse_set_range(m, 0, 640, 0, 480);
}
