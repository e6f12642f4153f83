#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/OrvoSettings.h"
#include "ui/ThemePalette.h"

// The preferences window's eight setting dropdowns as one table: for each, its title, the
// choices it offers and the setter a choice goes to, and what its closed row and open list show
// for the stored settings.
namespace lumora {

enum class SettingDropdown {
    setLabel,
    cameraSlotAssignment,
    sessionWorkflowMode,
    folderRefreshCadence,
    referenceScope,
    windowBehavior,
    dockPosition,
    themeColor,
};

// The strip's setters a choice is handed to; the view fills them from its view model.
struct SettingSetters {
    std::function<void(SetSlotLabelStyle)> setSlotLabelStyle;
    std::function<void(CameraSlotMode)> setCameraSlotMode;
    std::function<void(SessionWorkflowMode)> setSessionWorkflowMode;
    std::function<void(FolderRefreshCadence)> setFolderRefreshCadence;
    std::function<void(ReferenceFileScope)> setReferenceFileScope;
    std::function<void(WindowStackingMode)> setWindowStackingMode;
    std::function<void(DockEdge)> setDockEdge;
    std::function<void(ThemeColor)> setThemeColor;
};

// One choice of the open list.
struct SettingOptionRow {
    std::string title;
    bool isSelected = false;
    // The colour choices (the theme's) show a swatch.
    std::optional<SrgbColor> swatch;
    std::optional<std::string> helpText;
    // A disabled choice ignores clicks and is drawn at `opacity`.
    bool isEnabled = true;
    double opacity = 1;

    bool operator==(const SettingOptionRow&) const = default;
};

// The closed row and its list.
struct SettingDropdownRow {
    std::string title;
    // The leading symbol; none: a dot in `dotColour` (the theme's).
    std::optional<std::string> symbol;
    std::optional<SrgbColor> dotColour;
    // The name of the current choice.
    std::string valueText;
    // None: the row is its title line alone.
    std::optional<std::string> description;
    int descriptionLines = 2;
    // A description frame of this fixed height, the text at its top; none: the text's height.
    std::optional<double> descriptionHeight;
    SrgbColor border = whiteAt(0.09);
    std::vector<SettingOptionRow> options;

    bool operator==(const SettingDropdownRow&) const = default;
};

// The eight in the table's order.
const std::vector<SettingDropdown>& allSettingDropdowns();

// What the dropdown shows for these settings: the current choice (a stored label style read
// as the strip reads it, the Capture One theme as Orange), its texts and the marks of the list.
SettingDropdownRow settingDropdownRow(SettingDropdown dropdown, const OrvoSettings& settings);

// Hands the choice at `index` of the list to the dropdown's setter, also when it is the current
// one; an index past the list does nothing.
void chooseSettingOption(SettingDropdown dropdown, std::size_t index,
                         const SettingSetters& setters);

}  // namespace lumora
