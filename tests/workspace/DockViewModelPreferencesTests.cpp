/*
 * Checks that a preference changed through the view model reaches its in-memory settings, the
 * settings file, the status line and the window notifications. The fixture opens one strip, then
 * registers observers that record window notices and count announcements of changed shared state,
 * and the tests compare these records after each setter. Some setters confirm themselves in the
 * status line, while the panel selectors stay silent. Repeating a value must not write again,
 * though window notices may still go out.
 */
#include <gtest/gtest.h>

#include <any>

#include "model/NotificationNames.h"
#include "platform/AtomicFile.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// One window notification as an observer saw it.
struct PostedWindowNotice {
    std::string name;
    std::string mode;
    // True only when the notification's object holds a pointer to the model under test; another
    // sender, or none, gives false.
    bool fromViewModel = false;

    // Lets whole vectors of notices be compared, so a test checks their number and order along
    // with their content.
    bool operator==(const PostedWindowNotice&) const = default;
};

class DockViewModelPreferencesTest : public WorkspaceFixture {
protected:
    DockViewModelPreferencesTest() : model(open()) {
        // Work queued by opening the strip finishes before the observers are added, so the records
        // start empty and hold only what a test causes.
        runLoop.runUntilIdle();
        for (auto name :
             {notifications::windowSettingsDidChange, notifications::windowStackingModeDidChange}) {
            observers.push_back(notifications.addObserver(
                std::string(name), [this](const platform::Notification& notification) {
                    // The pointer form of any_cast yields null when the object holds another type,
                    // where the reference form would throw.
                    const auto* sender = std::any_cast<DockViewModel*>(&notification.object);
                    posted.push_back(PostedWindowNotice{
                        .name = notification.name,
                        .mode =
                            notification.userInfo.at(std::string(notifications::modeUserInfoKey)),
                        .fromViewModel = sender && *sender == &model,
                    });
                }));
        }
        observers.push_back(notifications.addObserver(
            std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
            [this](const platform::Notification&) { ++settingsWrites; }));
    }

    // The flag is written but never read back into the record.
    bool storedKeepAbove() {
        // A missing file or a missing key both read as false, so a test that expects false has to
        // see true first.
        const auto bytes = platform::readWholeFile(storage().settingsURL());
        return bytes && Json::parse(*bytes).value("keepAboveOtherWindows", false);
    }

    DockViewModel& model;
    std::vector<PostedWindowNotice> posted;
    int settingsWrites = 0;
    // Declared last and so destroyed first, ahead of the list and the counter that the observer
    // callbacks write to.
    std::vector<platform::ObserverToken> observers;
};

TEST_F(DockViewModelPreferencesTest, MenuSettingsAreStoredAndConfirmed) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // Run twice for each case, once on the settings in memory and once on those loaded from
        // storage, so a setter that updates only one of them fails.
        std::function<bool(const OrvoSettings&)> stored;
        std::string status;
    };
    // The cases share one model and run in order, so each starts from the settings the previous
    // one left. What is stored can differ from what was chosen: the Capture One theme is kept as
    // orange and its status line says Orange.
    const std::vector<Case> cases{
        {"theme", [&] { model.setThemeColor(ThemeColor::teal); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::teal; },
         "Theme color: Teal"},
        {"Capture One theme", [&] { model.setThemeColor(ThemeColor::captureOne); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::orange; },
         "Theme color: Orange"},
        {"white theme", [&] { model.setThemeColor(ThemeColor::clearShaded); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::clearShaded; },
         "Theme color: White"},
        {"language", [&] { model.setAppLanguage(AppLanguage::portuguese); },
         [](const OrvoSettings& s) { return s.appLanguage == AppLanguage::portuguese; },
         "Language: Portuguese"},
        {"system language", [&] { model.setAppLanguage(AppLanguage::system); },
         [](const OrvoSettings& s) { return s.appLanguage == AppLanguage::system; },
         "Language: System Default"},
        {"label style", [&] { model.setSlotLabelStyle(SetSlotLabelStyle::shot); },
         [](const OrvoSettings& s) { return s.slotLabelStyle == "SHOT"; }, "Set indicator: Shot"},
        {"dock edge", [&] { model.setDockEdge(DockEdge::left); },
         [](const OrvoSettings& s) { return s.dockEdge == DockEdge::left; },
         "Dock position: Left side"},
        {"window behaviour", [&] { model.setWindowStackingMode(WindowStackingMode::menuBar); },
         [](const OrvoSettings& s) { return s.windowStackingMode == WindowStackingMode::menuBar; },
         "Window behavior: Menu Bar"},
    };
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.name);
        setting.change();
        EXPECT_TRUE(setting.stored(model.state().orvoSettings));
        EXPECT_TRUE(setting.stored(storedSettings()));
        EXPECT_EQ(model.state().statusMessage, setting.status);
    }
}

TEST_F(DockViewModelPreferencesTest, PanelSelectorsStoreWithoutAStatusLine) {
    const auto status = model.state().statusMessage;

    model.selectUtilityPanel(UtilityPanel::scripter);
    EXPECT_EQ(storedSettings().selectedUtilityPanel, UtilityPanel::scripter);

    model.selectSessionPanel(SessionPanel::moodboard);
    // Choosing the moodboard stores the references panel, so the moodboard value itself does not
    // reach the settings.
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references);
    model.selectSessionPanel(SessionPanel::folders);
    EXPECT_EQ(model.state().orvoSettings.selectedSessionPanel, SessionPanel::folders);

    EXPECT_EQ(model.state().statusMessage, status);
    EXPECT_TRUE(posted.empty());
}

TEST_F(DockViewModelPreferencesTest, WindowBehaviourPostsBothNoticesAndClearsKeepAbove) {
    model.modifySettings([](OrvoSettings& settings) { settings.keepAboveOtherWindows = true; });
    model.persistSettings();
    // Guards the check below: the flag has to be in the file before clearing it can mean anything.
    ASSERT_TRUE(storedKeepAbove());

    model.setWindowStackingMode(WindowStackingMode::normalWindow);

    EXPECT_FALSE(storedKeepAbove());
    // Order matters: the general settings notice comes first and without the model as sender, then
    // the stacking notice that carries the model.
    EXPECT_EQ(
        posted,
        (std::vector<PostedWindowNotice>{
            {std::string(notifications::windowSettingsDidChange), "normalWindow", false},
            {std::string(notifications::windowStackingModeDidChange), "normalWindow", true}}));
}

TEST_F(DockViewModelPreferencesTest, DockEdgeAnnouncesTheUnchangedWindowBehaviour) {
    model.setDockEdge(DockEdge::bottom);

    // The dock edge is not part of the notice, which carries the stacking mode in force, here the
    // one the strip opened with. No stacking notice follows, since that mode did not change.
    EXPECT_EQ(posted,
              (std::vector<PostedWindowNotice>{
                  {std::string(notifications::windowSettingsDidChange), "reserveArea", false}}));
}

TEST_F(DockViewModelPreferencesTest, UnchangedSettingsAreNotWrittenAgain) {
    model.setThemeColor(ThemeColor::blue);
    model.setWindowStackingMode(WindowStackingMode::menuBar);
    // The first round puts the values in place and may write; clearing the records here leaves
    // only the effect of the repeats.
    settingsWrites = 0;
    posted.clear();

    model.setThemeColor(ThemeColor::blue);
    // Passes back the panel already selected, whichever it is, so the test does not depend on the
    // default.
    model.selectUtilityPanel(model.state().orvoSettings.selectedUtilityPanel);
    model.setWindowStackingMode(WindowStackingMode::menuBar);

    EXPECT_EQ(settingsWrites, 0);
    // The windows still lay themselves out: the shell re-sends the mode it holds on showing
    // the strip.
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(model.state().statusMessage, "Window behavior: Menu Bar");
}

}  // namespace
}  // namespace lumora::testing
