#pragma once

#include <array>
#include <string_view>

// The names Capture One's own windows carry: the Accessibility identifiers, titles and menu
// paths the bridge looks for and the simulated application shows. They are Capture One's, not
// ours: a different spelling here finds nothing on the real application, whatever the
// simulator answers. tests/captureone/accessibility pins each one as literal text.
namespace lumora::captureone_names {

// Accessibility identifiers.
inline constexpr std::string_view toolsArea = "toolsArea";
inline constexpr std::string_view guidesTool = "Tools_Guides";
inline constexpr std::string_view overlayTool = "Tools_Overlay";
inline constexpr std::string_view exportRecipesTool = "Tools_ExportRecipes";
// The buttons in a tool's header; the Guides tool's add button is the one that is none of them.
inline constexpr std::string_view toolCollapseButton = "collapsedState";
inline constexpr std::string_view toolLocalCopyButton = "localCopyAndApply";
inline constexpr std::string_view toolResetButton = "resetToDefaults";
inline constexpr std::string_view guideTable = "guidesinspector-tableview";
inline constexpr std::string_view guideCoordinateField = "guidesinspector-coordinate-field";
inline constexpr std::string_view guideAddButton = "guidesinspector-add-button";
inline constexpr std::string_view exportRecipeList = "ExportDialogRecipeList";
inline constexpr std::string_view saveStyleNameField = "saveAsNameTextField";
inline constexpr std::string_view cameraSettingsTool = "CameraSettings";

// Titles.
inline constexpr std::string_view guidesToolTitle = "Guides";
inline constexpr std::string_view overlayToolTitle = "Overlay";
inline constexpr std::string_view exportRecipesToolTitle = "Export Recipes";
inline constexpr std::string_view cameraSettingsToolTitle = "Camera Settings";
inline constexpr std::string_view saveButtonTitle = "Save";
inline constexpr std::string_view cancelButtonTitle = "Cancel";
// The Save Style dialog is titled one of these, depending on the version.
inline constexpr std::array<std::string_view, 4> saveStyleDialogTitles = {
    "Save", "Save As", "Save Style", "Save Custom Style"};
// A guide row's direction and unit pop-up items.
inline constexpr std::string_view guideFromTop = "From Top";
inline constexpr std::string_view guideFromBottom = "From Bottom";
inline constexpr std::string_view guideFromLeft = "From Left";
inline constexpr std::string_view guideFromRight = "From Right";
inline constexpr std::string_view guidePixels = "px";
inline constexpr std::string_view guideInches = "in";
inline constexpr std::string_view guideMillimeters = "mm";
inline constexpr std::string_view guideCentimeters = "cm";
inline constexpr std::string_view guidePercent = "%";
// The Overlay tool's slider labels.
inline constexpr std::string_view overlayScale = "Scale";
inline constexpr std::string_view overlayHorizontal = "Horizontal";
inline constexpr std::string_view overlayVertical = "Vertical";
inline constexpr std::string_view overlayOpacity = "Opacity";

// Menu paths, menu bar title first.
inline constexpr std::array<std::string_view, 3> saveCustomStyleMenuPath = {
    "Adjustments", "Styles", "Save Custom Style\u2026"};
// The menu a saved style is chosen from, followed by its folders and its name.
inline constexpr std::array<std::string_view, 3> customStylesMenuPath = {"Adjustments", "Styles",
                                                                         "Custom Styles"};

}  // namespace lumora::captureone_names
