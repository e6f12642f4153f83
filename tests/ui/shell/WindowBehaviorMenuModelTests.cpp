/*
 * Checks the window behavior menu for one combination, the left edge with the reserve-area mode,
 * by copying the entries' titles and symbols into lists so that order and count are compared
 * together with the text.
 */
#include <gtest/gtest.h>

#include "ui/shell/WindowBehaviorMenuModel.h"

namespace lumora {
namespace {

TEST(WindowBehaviorMenuModelTest, MarksTheCurrentEdgeAndModeOnly) {
    const auto menu = windowBehaviorMenu(DockEdge::left, WindowStackingMode::reserveArea);
    EXPECT_EQ(menu.dockPositionTitle, "Dock Position");
    std::vector<std::string> titles, symbols;
    for (const auto& entry : menu.dockPositions) {
        titles.push_back(entry.title);
        symbols.push_back(entry.symbol);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Top", "Bottom", "Left side", "Right side"}));
    // The checkmark stands third because "Left side" is the third title; the other three entries
    // must keep "circle".
    EXPECT_EQ(symbols, (std::vector<std::string>{"circle", "circle", "checkmark", "circle"}));
    titles.clear();
    symbols.clear();
    for (const auto& entry : menu.windowBehaviors) {
        titles.push_back(entry.title);
        symbols.push_back(entry.symbol);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"System Tray", "Normal Window", "Reserve Area"}));
    EXPECT_EQ(symbols, (std::vector<std::string>{"circle", "circle", "checkmark"}));
    EXPECT_EQ(menu.windowBehaviors[2].value, WindowStackingMode::reserveArea);
}

}  // namespace
}  // namespace lumora
