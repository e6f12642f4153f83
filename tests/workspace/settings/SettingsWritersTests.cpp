/*
 * Checks that no writer of the shared settings loses another writer's edit. Two strips and a phone
 * each change one thing, in pairs: the first edit is made and allowed to settle, then the second,
 * and only then are both looked up in the files. A second test follows a cadence chosen on one
 * strip to the timer that runs on the other. The order is essential, since a writer that stored
 * its whole remembered record would erase the edit before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "workspace/SharedFileWritersFixture.h"

namespace lumora::testing {
namespace {

class SettingsWritersTest : public SharedFileWritersFixture {};

// One writer's edit and what the files must hold after it, whatever was written next.
struct SettingsEdit {
    const char* name;
    // Performs the edit through the same features a user would reach, not by changing the record
    // directly.
    std::function<void(Writers&)> make;
    // Gets both stored files, because the select filter is kept in the folder configuration and
    // everything else here in the settings.
    std::function<bool(const OrvoSettings&, const FolderConfig&)> holds;
};

TEST_F(SettingsWritersTest, EveryWritersEditOfTheSettingsFileOutlastsTheNextWrite) {
    // The two albums differ so that both can be expected in one list.
    const auto watched = CaptureOneAlbumDescriptor{
        .albumID = "7", .albumName = "Picks", .documentID = "Shoot", .documentName = "Shoot"};
    const auto watchedBySecond = CaptureOneAlbumDescriptor{
        .albumID = "9", .albumName = "Hero", .documentID = "Second", .documentName = "Second"};
    const SettingsEdit firstTheme{
        "the first strip's theme",
        [](auto& strips) { strips.first.preferences().setThemeColor(ThemeColor::teal); },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.themeColor == ThemeColor::teal;
        }};
    const SettingsEdit firstLabels{
        "the first strip's label style",
        [](auto& strips) { strips.first.preferences().setSlotLabelStyle(SetSlotLabelStyle::look); },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.slotLabelStyle == "LOOK";
        }};
    const SettingsEdit firstWindow{
        "the first strip's window behaviour",
        [](auto& strips) {
            strips.first.preferences().setWindowStackingMode(WindowStackingMode::normalWindow);
        },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.windowStackingMode == WindowStackingMode::normalWindow;
        }};
    const SettingsEdit firstPanel{
        "the first strip's utility panel",
        [](auto& strips) { strips.first.preferences().selectUtilityPanel(UtilityPanel::scripter); },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.selectedUtilityPanel == UtilityPanel::scripter;
        }};
    // Requires exactly one entry. Zero would mean the edit was lost, and two would mean that a
    // merge had added it twice.
    const SettingsEdit firstAlbums{
        "the first strip's watched album",
        [watched](auto& strips) {
            strips.first.contactSheet().toggleMoodboardAlbumWatch(watched, false);
        },
        [watched](const OrvoSettings& stored, const FolderConfig&) {
            return std::ranges::count(stored.moodboardCaptureOneAlbumIDs, watched.id()) == 1;
        }};
    const SettingsEdit firstOptions{
        "the first strip's capture-mode options, saved with a preset",
        [this](auto& strips) {
            auto options = strips.first.captureModes().state().exposureBracketOptions;
            // The count is changed on a copy of the current options, so the other options go back
            // as they were.
            options.shotCount = 5;
            strips.first.captureModes().setExposureBracketOptions(options);
            // The answer has to be waiting before the prompt opens, because the save asks for the
            // preset's name.
            prompter.enterText("Look A");
            EXPECT_TRUE(strips.first.presets().promptSaveCurrentPreset());
        },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.lastExposureBracketOptions.shotCount == 5;
        }};
    // Writes to the same list as the first strip's album. When the two are paired, the lists must
    // be merged entry by entry; keeping either strip's whole list would drop an album.
    const SettingsEdit secondAlbums{
        "the second strip's watched album",
        [second = watchedBySecond](auto& strips) {
            strips.second.contactSheet().toggleMoodboardAlbumWatch(second, false);
        },
        [second = watchedBySecond](const OrvoSettings& stored, const FolderConfig&) {
            return std::ranges::count(stored.moodboardCaptureOneAlbumIDs, second.id()) == 1;
        }};
    const SettingsEdit secondSelection{"the second strip's Set selection",
                                       [](auto& strips) { strips.second.sets().selectSet(4); },
                                       [](const OrvoSettings& stored, const FolderConfig&) {
                                           // at() throws when workspace 2 has no selection stored,
                                           // which also fails the test.
                                           return stored.selectedSetSlotBySession.at(2) == 4;
                                       }};
    const SettingsEdit secondLanguage{
        "the second strip's language",
        [](auto& strips) { strips.second.preferences().setAppLanguage(AppLanguage::german); },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.appLanguage == AppLanguage::german;
        }};
    const SettingsEdit secondEdge{
        "the second strip's dock edge",
        [](auto& strips) { strips.second.preferences().setDockEdge(DockEdge::left); },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.dockEdge == DockEdge::left;
        }};
    const SettingsEdit secondScope{
        "the second strip's reference scope",
        [](auto& strips) {
            strips.second.references().setReferenceFileScope(ReferenceFileScope::general);
        },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.referenceFileScope == ReferenceFileScope::general;
        }};
    const SettingsEdit secondCadence{
        "the second strip's refresh cadence",
        [](auto& strips) {
            strips.second.folders().setFolderRefreshCadence(FolderRefreshCadence::sixtySeconds);
        },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.folderRefreshCadence == FolderRefreshCadence::sixtySeconds;
        }};
    // The phone sends its edit to the first strip as a snapshot in which the theme is plain text.
    // The strip has to turn "pink" into the theme value and store it.
    const SettingsEdit phoneTheme{
        "the phone's theme",
        [this](auto& strips) {
            phoneEdits(strips.first, [](OrvoHelperSnapshot& sent) { sent.themeColor = "pink"; });
        },
        [](const OrvoSettings& stored, const FolderConfig&) {
            return stored.themeColor == ThemeColor::pink;
        }};
    // The one edit that lands in the folder configuration, so it ignores the settings argument.
    const SettingsEdit phoneFilter{"the phone's select filter",
                                   [this](auto& strips) {
                                       phoneEdits(strips.first, [](OrvoHelperSnapshot& sent) {
                                           sent.selectFilter = OrvoHelperSelectFilter{
                                               .mode = "any", .ratings = {5}};
                                       });
                                   },
                                   [](const OrvoSettings&, const FolderConfig& stored) {
                                       return stored.selectFilter.ratings == std::set<int>{5};
                                   }};

    // Holds references, so the edits must outlive the rows. Use the named locals above; an edit
    // written inline in a row would be gone before the loop reads it.
    struct Row {
        const SettingsEdit& before;
        const SettingsEdit& after;
    };
    // Each row pairs edits of two different writers. To cover a new setting, add an edit above and
    // place it first in a row, since the first edit is the one at risk from the later write.
    const std::vector<Row> rows = {
        // Strip then strip.
        {firstTheme, secondSelection},
        {secondLanguage, firstLabels},
        {secondEdge, firstPanel},
        {firstWindow, secondScope},
        {firstAlbums, secondCadence},
        {firstAlbums, secondAlbums},
        {firstOptions, secondSelection},
        {secondCadence, firstTheme},
        // Phone then strip.
        {phoneTheme, secondSelection},
        {phoneTheme, secondLanguage},
        // Strip then phone.
        {secondLanguage, phoneTheme},
        {secondScope, phoneFilter},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.before.name) + ", then " + row.after.name);
        // Opened anew for each row, so that an edit left over from an earlier row cannot satisfy a
        // check.
        auto strips = openWriters();

        row.before.make(strips);
        // Lets the first edit reach the disk and the other writers before the second is made. The
        // final drain does the same for the second.
        runLoop.runUntilIdle();
        row.after.make(strips);
        runLoop.runUntilIdle();

        const auto stored = storedSettings();
        const auto folders = storedFolderConfig();
        // The first edit is checked only now, after the second write. Checking it earlier would
        // not show whether it survives.
        EXPECT_TRUE(row.before.holds(stored, folders));
        EXPECT_TRUE(row.after.holds(stored, folders));
        expectNoEchoOf(storage().settingsURL());
    }
}

// The primary strip runs the folder refresh timer for both; a cadence chosen on the other strip
// reaches it.
TEST_F(SettingsWritersTest, ThePrimaryStripsFolderTimerFollowsTheCadenceTheOtherStripChose) {
    auto& first = openConnected();
    auto& second = open(DockViewModelRole::secondaryWindow);
    first.polling().startPolling();
    second.polling().startPolling();
    drain();
    // Remembers the intervals once both strips have settled. No timer may run at 60 seconds yet,
    // or the count below could not be tied to the new cadence.
    const auto before = runLoop.activeTimerIntervals();
    ASSERT_EQ(std::ranges::count(before, 60.0), 0);

    // Chosen on the secondary strip, so the primary can learn of it only through the shared
    // settings.
    second.folders().setFolderRefreshCadence(FolderRefreshCadence::sixtySeconds);
    drain();

    const auto after = runLoop.activeTimerIntervals();
    // One timer at 60 seconds and one fewer at 20 shows that the old timer was replaced. A second
    // 60 would mean that both strips run one, and an unchanged count of 20 that the old timer was
    // left running.
    EXPECT_EQ(std::ranges::count(after, 60.0), 1);
    EXPECT_EQ(std::ranges::count(after, 20.0), std::ranges::count(before, 20.0) - 1);
}

}  // namespace
}  // namespace lumora::testing
