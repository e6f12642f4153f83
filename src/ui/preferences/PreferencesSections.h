#pragma once

#include <string_view>
#include <vector>

// The preferences window's five sections: their sidebar rows, page headings and the setting
// groups each page shows, in order.
namespace lumora {

enum class AppPreferencesSection { general, appearance, session, camera, devices };

// One row of a setting group.
enum class PreferencesRow {
    loginItem,
    windowBehavior,
    dockPosition,
    themeColor,
    sessionWorkflowMode,
    folderRefreshCadence,
    setLabel,
    referenceScope,
    // The note and the Clear and Apply All buttons of the current Set.
    setActions,
    cameraSlotAssignment,
    mobileHelper,
    watchConnection,
};

struct PreferencesGroup {
    // As passed to the group, which shows it upper-cased.
    std::string_view title;
    std::vector<PreferencesRow> rows;

    bool operator==(const PreferencesGroup&) const = default;
};

struct PreferencesSectionInfo {
    AppPreferencesSection section = AppPreferencesSection::general;
    // The case name.
    std::string_view rawValue;
    // The sidebar row's and the page's title.
    std::string_view title;
    std::string_view symbol;
    std::string_view subtitle;
    std::vector<PreferencesGroup> groups;

    bool operator==(const PreferencesSectionInfo&) const = default;
};

// Every section in the sidebar's order.
const std::vector<PreferencesSectionInfo>& appPreferencesSections();
const PreferencesSectionInfo& preferencesSection(AppPreferencesSection section);

}  // namespace lumora
