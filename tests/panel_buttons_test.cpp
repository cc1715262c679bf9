// The panel's one table of buttons gives the orders in which the control loop
// creates, tracks, dispatches and redraws them.
#include <gtest/gtest.h>

#include <vector>

#include "app/panel_buttons.h"

namespace {
using C = PanelCommand;

// `place` names one of the rank fields of PanelButton. panel_order turns it into indices of
// PANEL_BUTTONS, and these become commands here, so a failed comparison concerns commands and not
// table positions.
std::vector<PanelCommand> commands_in(std::uint8_t PanelButton::*place)
{
    std::vector<PanelCommand> commands;
    for (std::size_t i : panel_order(place))
        commands.push_back(PANEL_BUTTONS[i].command);
    return commands;
}

TEST(PanelButtons, CreatedInTheirOrderWithTheirLabelsAndRows)
{
    struct Row {
        PanelCommand command;
        const char* ScreenWords::*label;
        std::int16_t top;
    };
    // Row i is compared with table entry i, so the order of the rows is part of the test. It is
    // not the order on the screen: TWO_RACES, at top 165, comes after EXIT, at 443.
    const Row created[] = {
        {C::RUN, &ScreenWords::run, 5},           {C::ZOOM, &ScreenWords::zoom, 37},
        {C::SAVE, &ScreenWords::save, 69},        {C::LOAD, &ScreenWords::load, 101},
        {C::CLEAR, &ScreenWords::clear, 133},     {C::HELP, &ScreenWords::help, 411},
        {C::EXIT, &ScreenWords::exit, 443},       {C::TWO_RACES, &ScreenWords::two_races, 165},
        {C::TURBO, &ScreenWords::turbo, 197},
    };
    // This has to stop the test on a mismatch, because the loop below indexes both arrays with the
    // one count.
    ASSERT_EQ(std::size(created), PANEL_BUTTON_COUNT);
    for (std::size_t i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PANEL_BUTTONS[i].command, created[i].command);
        EXPECT_EQ(PANEL_BUTTONS[i].label, created[i].label);
        EXPECT_EQ(PANEL_BUTTONS[i].top, created[i].top);
    }
}

TEST(PanelButtons, TrackedDispatchedAndRedrawnInTheirOrders)
{
    // Comparing whole vectors also checks their length, so a button left out or listed twice fails
    // as well as one out of order.
    EXPECT_EQ(commands_in(&PanelButton::tracked),
              (std::vector{C::RUN, C::ZOOM, C::SAVE, C::LOAD, C::CLEAR, C::HELP, C::EXIT, C::TURBO,
                           C::TWO_RACES}));
    EXPECT_EQ(commands_in(&PanelButton::dispatched),
              (std::vector{C::EXIT, C::TURBO, C::RUN, C::ZOOM, C::SAVE, C::CLEAR, C::HELP, C::LOAD,
                           C::TWO_RACES}));
    EXPECT_EQ(commands_in(&PanelButton::redrawn),
              (std::vector{C::TWO_RACES, C::TURBO, C::RUN, C::ZOOM, C::SAVE, C::LOAD, C::CLEAR,
                           C::HELP, C::EXIT}));
}
}  // namespace
