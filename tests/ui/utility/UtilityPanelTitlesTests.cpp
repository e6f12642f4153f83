/*
 * Checks the pure rules behind the title row: the order of the panels, their texts, the look for
 * each mix of hover and selection, and which title counts as hovered after a leave. They take
 * plain values and need no widgets.
 */
#include <gtest/gtest.h>

#include "ui/utility/UtilityPanelTitles.h"

namespace lumora {
namespace {

TEST(UtilityPanelTitlesTest, RowShowsCaptureModeAdjustLightTableScripter) {
    EXPECT_EQ(utilityPanelDisplayOrder(),
              (std::vector<UtilityPanel>{UtilityPanel::captureMode, UtilityPanel::captureOneAdjust,
                                         UtilityPanel::lightSettings, UtilityPanel::scripter}));
    // The cases are not in display order, which is checked above; here each panel is looked up by
    // itself.
    const std::tuple<UtilityPanel, std::string_view, std::string_view> cases[] = {
        {UtilityPanel::captureMode, "Capture Mode", "Capture Mode"},
        {UtilityPanel::lightSettings, "Light Table", "Light Settings Table"},
        {UtilityPanel::scripter, "Scripter", "Scripter"},
        {UtilityPanel::captureOneAdjust, "Adjust", "Capture One Adjust"},
    };
    for (const auto& [panel, title, help] : cases) {
        EXPECT_EQ(utilityPanelTitle(panel), title);
        EXPECT_EQ(utilityPanelHelpText(panel), help);
    }
}

TEST(UtilityPanelTitlesTest, PointerOutshinesSelectionWhichOutshinesTheRest) {
    // The arguments are hovered, then selected. Hover wins over selection, so the first two cases
    // give the same look.
    EXPECT_EQ(utilityPanelTitleLook(true, false), (UtilityPanelTitleLook{0.68, 1.0}));
    EXPECT_EQ(utilityPanelTitleLook(true, true), (UtilityPanelTitleLook{0.68, 1.0}));
    EXPECT_EQ(utilityPanelTitleLook(false, true), (UtilityPanelTitleLook{0.42, 0.79}));
    EXPECT_EQ(utilityPanelTitleLook(false, false), (UtilityPanelTitleLook{0.23, 0.79}));
    EXPECT_DOUBLE_EQ(utilityPanelTitleTracking(true), 0.6);
    EXPECT_DOUBLE_EQ(utilityPanelTitleTracking(false), 1.3);
}

TEST(UtilityPanelTitlesTest, LeavingATitleClearsTheHoverOnlyWhenItStillNamesThatTitle) {
    using enum UtilityPanel;
    // The first argument is the title now hovered, the second the one being left. The hover is
    // cleared when both agree.
    EXPECT_EQ(hoveredPanelAfterLeaving(lightSettings, lightSettings), std::nullopt);
    // The pointer entered Scripter before Light Table heard it leave.
    EXPECT_EQ(hoveredPanelAfterLeaving(scripter, lightSettings), scripter);
    EXPECT_EQ(hoveredPanelAfterLeaving(std::nullopt, captureMode), std::nullopt);
}

}  // namespace
}  // namespace lumora
