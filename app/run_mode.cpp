// Run mode: generations one after another until the label over the Run
// button is pressed.
#include "app/run_mode.h"

#include <cstdio>
#include <cstring>

#include "app/history_plot.h"
#include "app/modes.h"
#include "app/window_title.h"
#include "config/pace.h"
#include "life/bit_field.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "time/timeline.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/run.h"

namespace {
// The Run button's face without its outermost rows and columns.
bool in_stop_area(const MouseState& m)
{
    return m.x > PANEL_LEFT && m.x < PANEL_RIGHT && m.y > RUN_BUTTON_TOP &&
           m.y < RUN_BUTTON_TOP + 22;
}

// A press on Run shorter than this was a click: the run goes on. One held
// longer is a press-and-hold, which gives a single generation.
constexpr std::uint32_t CLICK_MS = 250;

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
        std::snprintf(text, sizeof text, "Maked %.li steps.", reported_step_count());
        console_write(text);
        console_end_output_line();  // the screen shows no line break
    }
}

// Waits, polling, until the next generation is due at the current pace, or
// until the reading shows the stop press.
void wait_for_next_generation(PaceClock& clock, MouseState& m)
{
    while (pace != PACE_MAX && !(m.left && in_stop_area(m)) && !time_keys_stop_asked()) {
        std::uint32_t due = pace_clock_due(clock, clock_ms());
        if (static_cast<std::int32_t>(clock_ms() - due) >= 0)
            return;
        display_wait(due);
        mouse_read(m);
    }
}
}  // namespace

namespace {
// The generations of a run. While the field holds only EMPTY, RED and GREEN
// cells the run keeps it in bits, in the current record of bits, and field's bytes are
// written back only when the run ends; a field with other bytes is stepped
// in bytes, as step_field steps it, until they are gone.
//
// In bits the squares are painted when the picture is taken (a present, a
// screenshot, the run's end), not after every generation: the squares owed
// are those of the cells whose colour differs from the field the picture
// shows, and painting them in the colours of the generation then current
// gives the picture that painting each generation's changes in turn gives
// (a cell changed and changed back shows its colour already). A generation
// costs the picture nothing but the look whether it changed a cell.

// The form the run's field is in; the forms follow one another in this
// order within a run (a field in bits never gets bytes of no colour).
enum RunForm : std::uint8_t {
    RUN_OFF,              // outside a run: a generation is a step in bytes
    RUN_IN_BYTES,         // stepped as step_field steps it, while bytes of no colour remain
    RUN_IN_BITS,          // the generation is bits.planes[bits.current]
    RUN_STEPPED_IN_BITS,  // and the one before it the other record of bits
};

// What the picture is owed while the run keeps the field in bits.
struct OwedSquares {
    BitField shown;     // the field as the picture shows it
    bool any = false;   // a generation changed cells since: a painting waits for the picture to be taken
    // Whether the last generation changed cells, as far as it is known: a
    // generation that changes the same cells again (step_bit_run says so)
    // changes some if that one did.
    enum Last : std::uint8_t { LAST_NOT_KNOWN, LAST_CHANGED_NONE, LAST_CHANGED_SOME } last = LAST_NOT_KNOWN;
};

struct RunFields {
    RunForm form = RUN_OFF;
    BitRun bits;
    BitPlane changed[2];
    int last_changed = -1;  // which of changed holds the cells of the last generation in bits that changed any
    OwedSquares owed;
    Plane byte_changed;
};
RunFields run_fields;

// The plot over the view (G) during a run. While it is shown it is drawn
// anew when the picture is taken, in place of the view's squares, as often
// as the frames come but never for more than a twentieth of the run's time:
// reading a deep history's every generation takes milliseconds. Once it
// closes the view is owed whole.
struct RunPlot {
    bool shown = false;
    bool view_owed = false;
    bool pressed = false;       // a mouse button was down at the last reading
    bool due = false;           // to be drawn when the picture is next taken
    std::uint32_t next_ms = 0;  // not due before this
} run_plot;
constexpr std::uint32_t PLOT_SHARE = 20;

// The view drawn anew from the generation on screen, where the plot was.
void repaint_view()
{
    RunFields& r = run_fields;
    run_plot.view_owed = false;
    draw_grid();
    if (r.form >= RUN_IN_BITS) {
        const BitField& cells = r.bits.planes[r.bits.current];
        static BitPlane live;
        std::memset(&live, 0, sizeof live);
        add_cells(live, cells.red);
        add_cells(live, cells.green);
        draw_changed_cells(live, cells);
        r.owed.shown = cells;
        r.owed.any = false;
        r.owed.last = OwedSquares::LAST_NOT_KNOWN;
    } else {
        clear_shown();
        draw_field();
        copy_field_to_shown();
    }
}

void paint_unpainted()
{
    if (run_plot.shown) {  // the view's squares stay owed
        if (run_plot.due) {
            const std::uint32_t start = clock_ms();
            draw_history_plot(run_generation_in_bits());
            run_plot.due = false;
            run_plot.next_ms = start + PLOT_SHARE * (clock_ms() - start);
        }
        return;
    }
    if (run_plot.view_owed)
        repaint_view();
    OwedSquares& o = run_fields.owed;
    if (!o.any)
        return;
    const BitField& now = run_fields.bits.planes[run_fields.bits.current];
    static BitPlane differing;
    cells_differing(o.shown, now, differing);
    draw_changed_cells(differing, now);  // the pointer cannot be over the view
    o.shown = now;
    o.any = false;
}

void take_into_bits()
{
    RunFields& r = run_fields;
    r.form = RUN_IN_BITS;
    r.last_changed = -1;
    r.owed.last = OwedSquares::LAST_NOT_KNOWN;
    bits_of_field(field, r.bits.planes[r.bits.current]);
    bit_run_restart(r.bits);
    r.owed.shown = r.bits.planes[r.bits.current];  // the picture shows field
}
}  // namespace

void run_view_whole()
{
    if (zoom != 1) {
        zoom = 1;
        clear_shown();
        draw_grid();
        draw_field();
    }
}

void run_start()
{
    RunFields& r = run_fields;
    r.form = RUN_IN_BYTES;
    r.owed = OwedSquares{};
    if (holds_only_cells(field))
        take_into_bits();
}

void run_one_generation()
{
    RunFields& r = run_fields;
    const StepRules rules = rules_of_switches(two_races != 0, turbo != 0);
    if (r.form >= RUN_IN_BITS) {
        const int into = r.last_changed == 0 ? 1 : 0;
        const bool as_the_last = step_bit_run(r.bits, rules, &r.changed[into]);
        r.form = RUN_STEPPED_IN_BITS;
        ++step_count;
        OwedSquares& o = r.owed;
        const bool changed_any = as_the_last && o.last != OwedSquares::LAST_NOT_KNOWN
                                     ? o.last == OwedSquares::LAST_CHANGED_SOME
                                     : !plane_is_empty(r.changed[into]);
        o.last = changed_any ? OwedSquares::LAST_CHANGED_SOME : OwedSquares::LAST_CHANGED_NONE;
        if (changed_any) {
            r.last_changed = into;
            o.any = true;
            screen_defer(paint_unpainted);
        }
        timeline_generation_done(rules, run_generation_in_bits(), !changed_any);
        return;
    }
    // The copy of field into shown is made by the step, in the pass in which
    // it reads field; so shown and field then differ exactly in the cells
    // the step changed, and the redraw needs no comparison of its own.
    step_field(rules, shown, r.byte_changed);
    ++step_count;
    if (run_plot.shown || run_plot.view_owed)
        screen_defer(paint_unpainted);  // the plot over the view, or the view whole after it
    else
        draw_differing_cells(r.byte_changed);
    if (r.form == RUN_IN_BYTES && holds_only_cells(field))
        take_into_bits();  // the bytes of no colour are gone
    timeline_generation_done(rules, run_generation_in_bits(), false);
}

void run_finish()
{
    RunFields& r = run_fields;
    if (run_plot.shown) {
        run_plot.shown = false;
        run_plot.view_owed = true;
    }
    paint_unpainted();
    screen_defer(nullptr);
    if (r.last_changed >= 0) {
        // The last changes painted once more, in the same colours: the fill
        // style is then what the redraw of the last generation that changed
        // a cell leaves.
        draw_changed_cells(r.changed[r.last_changed], r.bits.planes[r.bits.current]);
    }
    if (r.form == RUN_STEPPED_IN_BITS) {
        // As a turn in bytes leaves them: shown the generation before the last.
        field_of_bits(r.bits.planes[r.bits.current], field);
        field_of_bits(r.bits.planes[1 - r.bits.current], shown);
    }
    r.form = RUN_OFF;
    r.last_changed = -1;
}

void run_plot_key(WindowKey key)
{
    if (run_fields.form == RUN_OFF)
        return;
    const bool keeps = key == WINDOW_KEY_RUN || key == WINDOW_KEY_STOP_SETTLED || key == WINDOW_KEY_FASTER ||
                       key == WINDOW_KEY_SLOWER || key == WINDOW_KEY_SCREENSHOT;
    if (key == WINDOW_KEY_PLOT && !run_plot.shown)
        run_plot = {true, false, run_plot.pressed, true, 0};
    else if (run_plot.shown && !keeps)
        run_plot = {false, true, run_plot.pressed, false, 0};
    else
        return;
    screen_defer(paint_unpainted);
}

namespace {
// The run loop, as often as it looks at the title: the plot due again once
// its time has come.
void run_plot_tick()
{
    if (!run_plot.shown || run_plot.due || static_cast<std::int32_t>(clock_ms() - run_plot.next_ms) < 0)
        return;
    run_plot.due = true;
    screen_defer(paint_unpainted);
}
}  // namespace

const BitField* run_generation_in_bits()
{
    const BitRun& bits = run_fields.bits;
    return run_fields.form >= RUN_IN_BITS ? &bits.planes[bits.current] : nullptr;
}

void run_mode()
{
    MouseState m;
    char label[12];
    std::memcpy(label, "STOP IT !!!", sizeof label);

    // The label covers the Run button's face inside its two-pixel bevel.
    setfillstyle(SOLID_FILL, COLOUR_LIGHT_GREY);
    mouse_hide(m);
    bar(PANEL_LEFT + 2, RUN_BUTTON_TOP + 2, PANEL_RIGHT - 2, RUN_BUTTON_TOP + 20);
    draw_text(label, PANEL_LEFT + 3, RUN_BUTTON_TOP + 3);
    mouse_show(m);
    mouse_set_range(m, RUN_POINTER_LEFT, SCREEN_WIDTH, 0, SCREEN_HEIGHT);

    run_view_whole();

    timeline_steps_begin();
    time_keys_listen(TIME_KEYS_RUN);
    bool first = true;
    bool ended_itself = false;  // by Space, or settled with S on
    run_start();
    PaceClock clock;
    pace_clock_start(clock, clock_ms());
    while (!(m.left && in_stop_area(m))) {
        run_one_generation();
        pace_clock_count(clock);
        mouse_read(m);
        if (first && m.left) {
            // The press that started the run is still down: released soon, it
            // was a click and the run goes on; still held after the quarter
            // second, wherever the pointer has slid to, it gives a single step.
            std::uint32_t start = clock_ms();
            while (m.left && clock_ms() - start < CLICK_MS) {
                display_wait(start + CLICK_MS);  // asleep until the release, not spinning
                mouse_read(m);
            }
            if (m.left)
                break;
        }
        first = false;
        const bool pressed = m.left || m.right || m.middle;
        if (pressed && !run_plot.pressed && run_plot.shown && !in_stop_area(m))
            run_plot_key(WINDOW_KEY_OTHER);
        run_plot.pressed = pressed;
        if (time_keys_stop_asked() || (stop_when_settled && timeline_settled(run_generation_in_bits()))) {
            ended_itself = true;
            break;
        }
        // At max a generation takes microseconds: a look at the clock every
        // 64th keeps the title current and costs the run nothing.
        if (pace != PACE_MAX || step_count % 64 == 0) {
            window_title_tick();
            run_plot_tick();
        }
        wait_for_next_generation(clock, m);
        if (time_keys_stop_asked()) {
            ended_itself = true;
            break;
        }
    }
    time_keys_listen(TIME_KEYS_NOBODY);

    run_finish();
    if (!ended_itself)
        report_steps(m);  // the report belongs to the stop press
    mouse_set_range(m, 0, SCREEN_WIDTH, 0, SCREEN_HEIGHT);
}

// Who takes the time keys, and a run's stop asked by Space.
namespace {
TimeKeysListener listener = TIME_KEYS_NOBODY;
bool stop_asked = false;
}  // namespace

void time_keys_listen(TimeKeysListener l)
{
    if (l == TIME_KEYS_RUN)
        stop_asked = false;
    listener = l;
}

TimeKeysListener time_keys_listener() { return listener; }

void time_keys_ask_stop() { stop_asked = true; }

bool time_keys_stop_asked() { return stop_asked; }
