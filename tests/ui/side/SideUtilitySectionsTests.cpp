/*
 * Checks the rules behind the sidebar's tools region as plain functions: the fixed list of
 * sections, the outcome of a header click and whether a section shows as expanded. A click is
 * worked out from the expanded panel and the clicked one alone. Light is the exception in all
 * three, having no chevron, no expanded state of its own and a popover flag instead.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ui/side/SideUtilitySections.h"

namespace lumora {
namespace {

using enum UtilityPanel;

TEST(SideUtilitySectionsTest, CaptureLightScripterAdjustInThatOrder) {
    const std::tuple<UtilityPanel, std::string_view, std::string_view, bool, std::string_view,
                     std::string_view>
        expected[] = {
            {captureMode, "Capture", "camera.aperture", true,
             "Show focus bracket, exposure bracket, and plates tools.", "Capture Mode"},
            {lightSettings, "Light", "tablecells", false, "Open the light settings table.",
             "Light"},
            {scripter, "Scripter", "terminal", true, "Open Scripter.", "Scripter"},
            {captureOneAdjust, "Adjust", "slider.horizontal.3", true,
             "Show style, guides, overlay, and export recipe tools.", "Adjust"},
        };
    const auto sections = sideUtilitySections();
    // Has to stop the test on a mismatch, as the loop indexes the expected table by the number of
    // sections and a longer list would read past its end.
    ASSERT_EQ(sections.size(), std::size(expected));
    for (std::size_t index = 0; index < sections.size(); ++index) {
        // The accessible name is separate from the title: Capture is spoken as "Capture Mode",
        // while the other three use their title.
        const auto& [panel, title, symbol, chevron, help, spoken] = expected[index];
        EXPECT_EQ(sections[index].panel, panel);
        EXPECT_EQ(sections[index].title, title);
        EXPECT_EQ(sections[index].symbol, symbol);
        EXPECT_EQ(sections[index].showsChevron, chevron);
        EXPECT_EQ(sections[index].helpText, help);
        EXPECT_EQ(sections[index].accessibleName, spoken);
    }
}

// An outcome holds the panel to expand, the panel to select and whether to toggle the light
// popover. An empty second value means that the selection is left alone, not that it is cleared.
TEST(SideUtilitySectionsTest, AHeaderClickOpensSwitchesClosesOrOpensTheLightTable) {
    using Click = SideUtilityHeaderClick;
    const std::tuple<std::optional<UtilityPanel>, UtilityPanel, Click> cases[] = {
        // Opening selects the panel for the strip too.
        {std::nullopt, scripter, Click{scripter, scripter, false}},
        {captureMode, scripter, Click{scripter, scripter, false}},
        // Closing leaves the stored panel as it was.
        {scripter, scripter, Click{std::nullopt, std::nullopt, false}},
        // Light closes whatever is open, selects the light table and toggles its popover.
        {captureOneAdjust, lightSettings, Click{std::nullopt, lightSettings, true}},
        {std::nullopt, lightSettings, Click{std::nullopt, lightSettings, true}},
    };
    for (const auto& [expanded, clicked, outcome] : cases) {
        EXPECT_EQ(sideUtilityHeaderClick(expanded, clicked), outcome) << toRawValue(clicked);
    }
}

TEST(SideUtilitySectionsTest, LightShowsExpandedExactlyWhileItsPopoverIsOpen) {
    EXPECT_TRUE(sideUtilitySectionIsExpanded(lightSettings, std::nullopt, true));
    EXPECT_FALSE(sideUtilitySectionIsExpanded(lightSettings, std::nullopt, false));
    // The popover flag is true here but has no say for Scripter, which counts as expanded because
    // it is the expanded panel.
    EXPECT_TRUE(sideUtilitySectionIsExpanded(scripter, scripter, true));
    EXPECT_FALSE(sideUtilitySectionIsExpanded(captureMode, scripter, false));
}

}  // namespace
}  // namespace lumora
