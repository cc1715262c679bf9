// A user at the headless screen for the dialog tests: a session of the whole
// program driven by a scripted mouse, in a folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/control_loop.h"
#include "app/startup.h"
#include "life/field.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "view/geometry.h"

namespace session {

// Centres of the panel buttons the dialogs are opened with.
struct Point {
    int x, y;
};
constexpr Point ZOOM{550, 47}, SAVE{550, 79}, LOAD{550, 111}, CLEAR{550, 143}, HELP{550, 421},
    EXIT{550, 453};

// The centre of dialog button i (x = 120, y = 45 + 32 i, 125 x 23).
inline Point dialog_button(int i) { return {182, 45 + 32 * i + 11}; }

// A left click: pressed for three readings, released for three.
inline void click(Point p, const char* note = "click")
{
    headless_add(hold(p.x, p.y, BUTTON_LEFT, 3, note));
    headless_add(hold(p.x, p.y, 0, 3, note));
}

// Runs fn at the next reading without answering it; the pointer stays at p
// with the buttons as they are.
inline void at_reading(Point p, std::uint16_t buttons, std::function<void()> fn)
{
    headless_add(hold_until(p.x, p.y, buttons, [fn = std::move(fn)] {
        fn();
        return true;
    }, "look"));
}

// The whole program with the script given so far: start-up, prepare (field
// contents and the like, before the panel is drawn), the control loop until
// the script presses "Выход", shutdown.
inline void run_session(const std::function<void()>& prepare = {})
{
    start_up();
    if (prepare)
        prepare();
    control_loop();
    shut_down();
}

// Each test in a fresh temporary folder, removed afterwards.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_dir_ = std::filesystem::current_path();
        char name[] = "/tmp/life-dialogs-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        headless_reset();
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_dir_);
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;

private:
    std::filesystem::path old_dir_;
};

// The colour a full repaint gives a cell value.
inline std::uint8_t colour_of(std::uint8_t value)
{
    return value == RED ? 4 : value == GREEN ? 2 : 15;
}

// Whether the view shows field at the current zoom and origin: every visible
// square's middle pixel in its cell's colour, its left grid line black.
inline ::testing::AssertionResult view_shows_field()
{
    const int pitch = 4 * zoom, n = 100 / zoom;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int cx = (view_x + i) % 100, cy = (view_y + j) % 100;
            const int sx = 40 + i * pitch, sy = 40 + j * pitch;
            const int want = colour_of(field[cx * 100 + cy]);
            const int got = screen_pixels[sy + pitch / 2][sx + pitch / 2];
            if (got != want || screen_pixels[sy + pitch / 2][sx] != 0)
                return ::testing::AssertionFailure()
                       << "zoom " << zoom << " origin (" << view_x << ", " << view_y
                       << "): square " << i << "," << j << " of cell " << cx << "," << cy
                       << " shows " << got << " (grid " << int(screen_pixels[sy + pitch / 2][sx])
                       << "), wants " << want;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace session
