#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/accessibility/MenuScripting.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/adjust/OverlaySlider.h"

namespace lumora {
namespace {

using ::testing::ElementsAre;
namespace names = captureone_names;

// Capture One's own spelling of every name the bridge looks for and the simulator shows. Both
// take them from one header, so a rename there moves the two together and every test against
// the simulator still passes, while the real application no longer answers. Only this table
// stands in the way: change a line here only when Capture One itself renamed the element.
TEST(CaptureOneInterfaceNames, KeepCaptureOnesOwnSpelling) {
    struct Pinned {
        std::string_view used;
        std::string_view spelled;
    };
    const Pinned pinned[] = {
        // Accessibility identifiers.
        {names::toolsArea, "toolsArea"},
        {names::guidesTool, "Tools_Guides"},
        {names::overlayTool, "Tools_Overlay"},
        {names::exportRecipesTool, "Tools_ExportRecipes"},
        {names::toolCollapseButton, "collapsedState"},
        {names::toolLocalCopyButton, "localCopyAndApply"},
        {names::toolResetButton, "resetToDefaults"},
        {names::guideTable, "guidesinspector-tableview"},
        {names::guideCoordinateField, "guidesinspector-coordinate-field"},
        {names::guideAddButton, "guidesinspector-add-button"},
        {names::exportRecipeList, "ExportDialogRecipeList"},
        {names::saveStyleNameField, "saveAsNameTextField"},
        {names::cameraSettingsTool, "CameraSettings"},
        // Titles.
        {names::guidesToolTitle, "Guides"},
        {names::overlayToolTitle, "Overlay"},
        {names::exportRecipesToolTitle, "Export Recipes"},
        {names::cameraSettingsToolTitle, "Camera Settings"},
        {names::saveButtonTitle, "Save"},
        {names::cancelButtonTitle, "Cancel"},
        {names::guideFromTop, "From Top"},
        {names::guideFromBottom, "From Bottom"},
        {names::guideFromLeft, "From Left"},
        {names::guideFromRight, "From Right"},
        {names::guidePixels, "px"},
        {names::guideInches, "in"},
        {names::guideMillimeters, "mm"},
        {names::guideCentimeters, "cm"},
        {names::guidePercent, "%"},
        {names::overlayScale, "Scale"},
        {names::overlayHorizontal, "Horizontal"},
        {names::overlayVertical, "Vertical"},
        {names::overlayOpacity, "Opacity"},
    };
    for (const auto& name : pinned) {
        EXPECT_EQ(name.used, name.spelled);
    }
    EXPECT_THAT(names::saveStyleDialogTitles,
                ElementsAre("Save", "Save As", "Save Style", "Save Custom Style"));
    // Menu paths, with the one ellipsis character Capture One's menu item carries.
    EXPECT_THAT(names::saveCustomStyleMenuPath,
                ElementsAre("Adjustments", "Styles", "Save Custom Style\u2026"));
    EXPECT_THAT(names::customStylesMenuPath, ElementsAre("Adjustments", "Styles", "Custom Styles"));

    // The bridge's own readings of them.
    EXPECT_EQ(saveStyleMenuPath(),
              (std::vector<std::string>{"Adjustments", "Styles", "Save Custom Style\u2026"}));
    EXPECT_TRUE(isSaveStyleDialogTitle(" save custom style "));
    EXPECT_EQ(guideEdgeLabel("left"), "From Left");
    EXPECT_EQ(guideUnitLabel("percent"), "%");
    EXPECT_EQ(toRawValue(OverlaySlider::opacity), "Opacity");
}

}  // namespace
}  // namespace lumora
