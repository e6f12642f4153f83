/*
 * Holds a fixed table of preferences sections with their names, symbols, texts and grouped rows,
 * and hands it out whole or one section at a time. The table is built on the first call and shared
 * by later ones, so references to its entries stay valid while the program runs.
 */
#include "ui/preferences/PreferencesSections.h"

namespace lumora {

const std::vector<PreferencesSectionInfo>& appPreferencesSections() {
    using enum PreferencesRow;
    static const std::vector<PreferencesSectionInfo> sections{
        {AppPreferencesSection::general,
         "general",
         "General",
         "macwindow",
         "Choose how Lumora opens and where its window lives.",
         {{"Startup", {loginItem}}, {"Window", {windowBehavior, dockPosition}}}},
        {AppPreferencesSection::appearance,
         "appearance",
         "Appearance",
         "paintpalette",
         "Personalize the accent color used throughout the app.",
         {{"Theme", {themeColor}}}},
        {AppPreferencesSection::session,
         "session",
         "Session & Sets",
         "rectangle.stack",
         "Manage session behavior, sets, references, and folder updates.",
         {{"Session", {sessionWorkflowMode, folderRefreshCadence}},
          {"Sets & References", {setLabel, referenceScope}},
          {"Current Set", {setActions}}}},
        {AppPreferencesSection::camera,
         "camera",
         "Camera",
         "camera",
         "Configure camera assignment and wireless link monitoring.",
         {{"Assignment", {cameraSlotAssignment}}}},
        {AppPreferencesSection::devices,
         "devices",
         "Devices",
         "ipad.and.iphone",
         "Manage mobile Control permissions and approved folder access.",
         {{"iPhone & iPad", {mobileHelper}}, {"Apple Watch", {watchConnection}}}},
    };
    return sections;
}

const PreferencesSectionInfo& preferencesSection(AppPreferencesSection section) {
    // The enum value serves as the index, so the table has to list the sections in the order
    // AppPreferencesSection declares them: session is 2 and finds the third entry. A value past
    // the table makes at() throw std::out_of_range.
    return appPreferencesSections().at(static_cast<std::size_t>(section));
}

}  // namespace lumora
