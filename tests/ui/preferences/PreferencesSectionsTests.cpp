/*
 * Pins what the preferences pages are made of: the sidebar's sections with their texts, and the
 * groups and rows on each page. The first test walks appPreferencesSections() against a table of
 * expected values; the second looks up one page at a time with preferencesSection(). No widget is
 * built, so a failure here points at the section table and not at a view.
 */
#include <gtest/gtest.h>

#include "ui/preferences/PreferencesSections.h"

namespace lumora {
namespace {

TEST(PreferencesSectionsTest, FiveSectionsInSidebarOrderWithTheirHeadings) {
    const std::tuple<AppPreferencesSection, std::string_view, std::string_view, std::string_view,
                     std::string_view>
        cases[] = {
            {AppPreferencesSection::general, "general", "General", "macwindow",
             "Choose how Lumora opens and where its window lives."},
            {AppPreferencesSection::appearance, "appearance", "Appearance", "paintpalette",
             "Personalize the accent color used throughout the app."},
            {AppPreferencesSection::session, "session", "Session & Sets", "rectangle.stack",
             "Manage session behavior, sets, references, and folder updates."},
            {AppPreferencesSection::camera, "camera", "Camera", "camera",
             "Configure camera assignment and wireless link monitoring."},
            {AppPreferencesSection::devices, "devices", "Devices", "ipad.and.iphone",
             "Manage mobile Control permissions and approved folder access."},
        };
    const auto& sections = appPreferencesSections();
    // A fatal check, since the loop uses one index for both lists and a longer section list would
    // read past the end of cases.
    ASSERT_EQ(sections.size(), std::size(cases));
    for (std::size_t index = 0; index < sections.size(); ++index) {
        const auto& [section, raw, title, symbol, subtitle] = cases[index];
        EXPECT_EQ(sections[index].section, section);
        EXPECT_EQ(sections[index].rawValue, raw);
        EXPECT_EQ(sections[index].title, title);
        EXPECT_EQ(sections[index].symbol, symbol);
        EXPECT_EQ(sections[index].subtitle, subtitle);
        // Compares addresses, so the lookup has to return the element of the one table and not an
        // equal copy.
        EXPECT_EQ(&preferencesSection(section), &sections[index]);
    }
}

// Vector equality covers order and count on both levels, so a moved row fails as much as a missing
// one.
TEST(PreferencesSectionsTest, EachPageListsItsGroupsAndRowsInOrder) {
    using enum PreferencesRow;
    const auto groups = [](AppPreferencesSection section) {
        return preferencesSection(section).groups;
    };
    // The parentheses around the vector keep its commas from splitting the macro's arguments,
    // which braces alone wouldn't do.
    EXPECT_EQ(groups(AppPreferencesSection::general),
              (std::vector<PreferencesGroup>{{"Startup", {loginItem}},
                                             {"Window", {windowBehavior, dockPosition}}}));
    EXPECT_EQ(groups(AppPreferencesSection::appearance),
              (std::vector<PreferencesGroup>{{"Theme", {themeColor}}}));
    EXPECT_EQ(
        groups(AppPreferencesSection::session),
        (std::vector<PreferencesGroup>{{"Session", {sessionWorkflowMode, folderRefreshCadence}},
                                       {"Sets & References", {setLabel, referenceScope}},
                                       {"Current Set", {setActions}}}));
    EXPECT_EQ(groups(AppPreferencesSection::camera),
              (std::vector<PreferencesGroup>{{"Assignment", {cameraSlotAssignment}}}));
    EXPECT_EQ(groups(AppPreferencesSection::devices),
              (std::vector<PreferencesGroup>{{"iPhone & iPad", {mobileHelper}},
                                             {"Apple Watch", {watchConnection}}}));
}

}  // namespace
}  // namespace lumora
