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
#include "platform/screen.h"
#include "tests/scripted_mouse.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "view/geometry.h"
#include "view/ring.h"

namespace session {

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

// Whether the view shows field at the current zoom and origin: every visible
// square's middle pixel in its cell's colour, its left grid line black.
inline ::testing::AssertionResult view_shows_field()
{
    const int pitch = pitch_for_zoom(zoom), n = VIEW_SIDE / pitch;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int cx = (view_x + i) % FIELD_SIDE, cy = (view_y + j) % FIELD_SIDE;
            const int sx = VIEW_LEFT + i * pitch, sy = VIEW_TOP + j * pitch;
            const int want = cell_colour(field[cell_index(cx, cy)]);
            const int got = screen_pixels[sy + pitch / 2][sx + pitch / 2];
            if (got != want || screen_pixels[sy + pitch / 2][sx] != COLOUR_BLACK)
                return ::testing::AssertionFailure()
                       << "zoom " << zoom << " origin (" << view_x << ", " << view_y
                       << "): square " << i << "," << j << " of cell " << cx << "," << cy
                       << " shows " << got << " (grid " << int(screen_pixels[sy + pitch / 2][sx])
                       << "), wants " << want;
        }
    return ::testing::AssertionSuccess();
}

// Whether a dialog is on the screen as it opens: the white box with count
// raised buttons in its column, each with some label ink in the place of its
// first six characters, and the view's black frame round the box.
inline ::testing::AssertionResult dialog_box_with_raised_buttons(int count)
{
    auto on_a_button = [count](int x, int y) {
        for (int i = 0; i < count; ++i)
            if (x >= DIALOG_COLUMN && x <= DIALOG_COLUMN + 124 && y >= dialog_button_top(i) &&
                y <= dialog_button_top(i) + 22)
                return true;
        return false;
    };
    for (int y = DIALOG_TOP; y <= DIALOG_BOTTOM; ++y)
        for (int x = DIALOG_LEFT; x <= DIALOG_RIGHT; ++x)
            if (!on_a_button(x, y) && screen_pixels[y][x] != COLOUR_WHITE)
                return ::testing::AssertionFailure()
                       << "box pixel " << x << "," << y << " is " << int(screen_pixels[y][x]);
    for (int k = VIEW_LEFT; k <= VIEW_RIGHT; ++k)
        for (auto [x, y] : {Point{k, VIEW_TOP}, Point{k, VIEW_BOTTOM}, Point{VIEW_LEFT, k},
                            Point{VIEW_RIGHT, k}})
            if (screen_pixels[y][x] != COLOUR_BLACK)
                return ::testing::AssertionFailure() << "frame pixel " << x << "," << y << " is "
                                                     << int(screen_pixels[y][x]);
    for (int i = 0; i < count; ++i) {
        const int left = DIALOG_COLUMN, top = dialog_button_top(i);
        if (screen_pixels[top][left] != COLOUR_LIGHT_CYAN ||
            screen_pixels[top + 22][left + 124] != COLOUR_BLUE)
            return ::testing::AssertionFailure()
                   << "button " << i << " is not raised (lit top-left, dark bottom-right)";
        int ink = 0;
        for (int y = top + 4; y < top + 20; ++y)
            for (int x = left + 4; x < left + 4 + 6 * 8; ++x)
                ink += screen_pixels[y][x] == COLOUR_BLACK;
        if (ink == 0)
            return ::testing::AssertionFailure() << "button " << i << " has no label";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace session
