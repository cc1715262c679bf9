// The frames the page must show, from the headless backend: the program run
// through the same steps as the browser test, each frame (screen memory with
// the pointer's arrow) written as 640 x 480 RGB bytes into the given folder.
//   start.rgb   the start screen, the pointer at the centre where the reset put it
//   help1.rgb   help page 1, after a click on "Помощь"
//   help2.rgb   help page 2, after a right click at (620, 300)
// With --run SLOT_FILE N OUT it writes instead the field that N generations
// of the start's rules (one race, Turbo on) make of the slot file's cells.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/control_loop.h"
#include "app/startup.h"
#include "life/field.h"
#include "life/generation.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace {
std::string folder;

bool write_frame(const char* name)
{
    static std::uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
    frame_compose(frame, SCREEN_WIDTH);
    std::string path = folder + "/" + name + ".rgb";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::_Exit(1);
    }
    for (std::uint32_t p : frame) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    if (std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::_Exit(1);
    }
    return true;
}

// A step of one poll that writes the frame as it stands.
ScriptStep capture(int x, int y, const char* name)
{
    return hold_until(x, y, 0, [name] { return write_frame(name); }, name);
}

void press(int x, int y, std::uint16_t button, const char* note)
{
    headless_add(hold(x, y, button, 3, note));
    headless_add(hold(x, y, 0, 20, note));
}
}  // namespace

int run(const char* slot_file, long generations, const char* out)
{
    std::FILE* in = std::fopen(slot_file, "rb");
    if (!in || std::fread(field, 1, FIELD_CELLS, in) != FIELD_CELLS) {
        std::fprintf(stderr, "%s: not a slot file\n", slot_file);
        return 1;
    }
    std::fclose(in);
    for (long g = 0; g < generations; ++g)
        step_one_race_turbo();
    std::FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(field, 1, FIELD_CELLS, f) != FIELD_CELLS || std::fclose(f) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--run")
        return run(argv[2], std::atol(argv[3]), argv[4]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER | --run SLOT_FILE N OUT\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    headless_reset();
    headless_add(hold(320, 240, 0, 20, "start"));
    headless_add(capture(320, 240, "start"));
    press(550, 421, BUTTON_LEFT, "Помощь");
    headless_add(capture(550, 421, "help1"));
    headless_add(hold(620, 300, 0, 5, "to the panel"));
    press(620, 300, BUTTON_RIGHT, "page 2");
    headless_add(capture(620, 300, "help2"));
    press(620, 300, BUTTON_RIGHT, "back to the view");
    press(550, 453, BUTTON_LEFT, "Выход");
    start_up();
    control_loop();
    shut_down();
    return 0;
}
