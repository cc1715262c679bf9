// picture: the program's screen showing a slot's field, drawn by the program
// itself on the headless platform, as an indexed PNG file.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/control_loop.h"
#include "app/modes.h"
#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/screen.h"
#include "slot_tool/arguments.h"
#include "slot_tool/commands.h"
#include "ui/layout.h"
#include "view/geometry.h"

namespace {
// The centre of a panel button whose top edge is top.
int button_y(std::int16_t top) { return top + 11; }
constexpr int BUTTON_X = PANEL_LEFT + 62;

// A click as a user makes it: pressed for three readings, released for three.
void click(int x, int y, const char* note)
{
    headless_add(hold(x, y, BUTTON_LEFT, 3, note));
    headless_add(hold(x, y, 0, 3, note));
}

}  // namespace

ReplaceResult write_screen_square(const char* path, int left, int top, int side)
{
    static std::uint8_t square[SCREEN_HEIGHT * SCREEN_HEIGHT];
    for (int y = 0; y < side; ++y)
        std::memcpy(square + y * side, &screen_pixels[top + y][left], static_cast<std::size_t>(side));
    return png_write_indexed(path, side, side, square, screen_palette, 16);
}

int command_picture(int argc, char** argv)
{
    static const KnownOption known[] = {{"--zoom", true},      {"--at", true},        {"--view", false},
                                       {"--two-races", false}, {"--no-turbo", false}, {nullptr, false}};
    Arguments a;
    if (!parse_arguments(argc, argv, 2, known, a))
        return STATUS_USAGE;
    if (a.operands.size() != 2)
        return usage_error("picture needs a SLOT and an OUT.png file: life-slot picture SLOT OUT.png "
                           "[--zoom Z] [--at X,Y] [--view] [--two-races] [--no-turbo]");
    long long z = 1;
    if (const char* text = option_value(a, "--zoom"))
        if (!parse_number(text, 1, 10, z) || pitch_for_zoom(static_cast<std::int16_t>(z)) == 0)
            return usage_error("--zoom is 1, 2, 5 or 10, not '%s'", text);
    int origin_x = 0, origin_y = 0;
    if (const char* at = option_value(a, "--at"))
        if (!parse_cell(at, origin_x, origin_y))
            return usage_error("--at takes a cell X,Y with both in 0..99, not '%s'", at);
    if (!read_slot(a.operands[0]))
        return STATUS_FAILED;
    static Field cells;
    std::memcpy(cells, field, sizeof cells);

    // The program as it starts, with the slot loaded and the view and the
    // switches set; the panel is drawn by its own set-up, the two-race
    // switch by a click on its button, as a user would.
    headless_reset();
    start_up();
    std::memcpy(field, cells, sizeof field);
    zoom = static_cast<std::int16_t>(z);
    view_x = static_cast<std::int16_t>(origin_x);
    view_y = static_cast<std::int16_t>(origin_y);
    turbo = option_value(a, "--no-turbo") ? 0 : 1;
    if (option_value(a, "--two-races"))
        click(BUTTON_X, button_y(TWO_RACES_BUTTON_TOP), "two races");
    const char* out = a.operands[1];
    const bool view_only = option_value(a, "--view") != nullptr;
    ReplaceResult written{REPLACE_SYSTEM, EIO, 0};  // the screen never came to be written
    headless_add(hold_until(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 0, [&] {
        written = view_only ? write_screen_square(out, VIEW_LEFT, VIEW_TOP, VIEW_SIDE + 1)  // both frame lines
                             : png_write_screen(out);
        return true;
    }, "picture"));
    click(BUTTON_X, button_y(EXIT_BUTTON_TOP), "exit");
    control_loop();
    shut_down();
    return report_write(out, written) ? 0 : STATUS_FAILED;
}
