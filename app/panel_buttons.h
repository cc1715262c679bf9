// The control panel's nine buttons: one table of each button's label, place,
// command and its place in each of the orders in which the control loop
// visits them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/layout.h"
#include "words/words.h"

enum class PanelCommand : std::uint8_t { RUN, ZOOM, SAVE, LOAD, CLEAR, HELP, EXIT, TWO_RACES, TURBO };

struct PanelButton {
    PanelCommand command;
    const char* ScreenWords::*label;  // in the words of the current language
    std::int16_t top;                 // all stand at x = PANEL_LEFT
    // Places, 0 first, in the orders that are not the table's own (the order
    // of creation, and of release):
    std::uint8_t tracked;     // tracked under the pointer on a press in the panel
    std::uint8_t dispatched;  // tested for a pressed state to run the command
    std::uint8_t redrawn;     // drawn raised by the clean-up after a command
};

constexpr std::size_t PANEL_BUTTON_COUNT = 9;

// In the order of creation, which is also the order of release.
inline constexpr PanelButton PANEL_BUTTONS[PANEL_BUTTON_COUNT] = {
    {.command = PanelCommand::RUN, .label = &ScreenWords::run, .top = RUN_BUTTON_TOP,
     .tracked = 0, .dispatched = 2, .redrawn = 2},
    {.command = PanelCommand::ZOOM, .label = &ScreenWords::zoom, .top = ZOOM_BUTTON_TOP,
     .tracked = 1, .dispatched = 3, .redrawn = 3},
    {.command = PanelCommand::SAVE, .label = &ScreenWords::save, .top = SAVE_BUTTON_TOP,
     .tracked = 2, .dispatched = 4, .redrawn = 4},
    {.command = PanelCommand::LOAD, .label = &ScreenWords::load, .top = LOAD_BUTTON_TOP,
     .tracked = 3, .dispatched = 7, .redrawn = 5},
    {.command = PanelCommand::CLEAR, .label = &ScreenWords::clear, .top = CLEAR_BUTTON_TOP,
     .tracked = 4, .dispatched = 5, .redrawn = 6},
    {.command = PanelCommand::HELP, .label = &ScreenWords::help, .top = HELP_BUTTON_TOP,
     .tracked = 5, .dispatched = 6, .redrawn = 7},
    {.command = PanelCommand::EXIT, .label = &ScreenWords::exit, .top = EXIT_BUTTON_TOP,
     .tracked = 6, .dispatched = 0, .redrawn = 8},
    {.command = PanelCommand::TWO_RACES, .label = &ScreenWords::two_races, .top = TWO_RACES_BUTTON_TOP,
     .tracked = 8, .dispatched = 8, .redrawn = 0},
    {.command = PanelCommand::TURBO, .label = &ScreenWords::turbo, .top = TURBO_BUTTON_TOP,
     .tracked = 7, .dispatched = 1, .redrawn = 1},
};

// Whether an order gives each button a place of its own.
constexpr bool names_each_button_once(std::uint8_t PanelButton::*place)
{
    std::array<bool, PANEL_BUTTON_COUNT> taken{};
    for (const PanelButton& b : PANEL_BUTTONS) {
        if (b.*place >= PANEL_BUTTON_COUNT || taken[b.*place])
            return false;
        taken[b.*place] = true;
    }
    return true;
}
static_assert(names_each_button_once(&PanelButton::tracked) &&
                  names_each_button_once(&PanelButton::dispatched) &&
                  names_each_button_once(&PanelButton::redrawn),
              "each order of the panel's buttons gives every button one place");

// The indices into PANEL_BUTTONS in one of the orders above, for example
// panel_order(&PanelButton::tracked).
using PanelOrder = std::array<std::size_t, PANEL_BUTTON_COUNT>;

constexpr PanelOrder panel_order(std::uint8_t PanelButton::*place)
{
    PanelOrder order{};
    for (std::size_t i = 0; i < PANEL_BUTTON_COUNT; ++i)
        order[PANEL_BUTTONS[i].*place] = i;
    return order;
}
