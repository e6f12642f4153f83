/*
 * Changes settings through a strip's preferences and checks where each change shows up: the
 * settings in memory, the stored file, the status line and the window notifications. The fixture
 * opens the strip and lets the run loop settle before it registers its observers, so notices from
 * opening are not recorded. From then on the window notices collect in order in one list, while a
 * counter follows the storage's change notice. Tests that need a known starting point set the
 * values first and then reset both.
 */
#include <gtest/gtest.h>

#include <any>

#include "model/NotificationNames.h"
#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// One window notification as an observer saw it.
struct PostedWindowNotice {
    std::string name;
    std::string mode;
    // True only when the notice carries this test's own view model as its object; another sender,
    // or an object of another type, gives false.
    bool fromViewModel = false;

    // Lets a whole list of notices be compared at once, which checks their order as well as their
    // contents.
    bool operator==(const PostedWindowNotice&) const = default;
};

class PreferencesControllerTest : public WorkspaceFixture {
protected:
    // The base fixture is built before the members, so open() can already be used to bind the
    // reference.
    PreferencesControllerTest() : model(open()) {
        runLoop.runUntilIdle();
        for (auto name :
             {notifications::windowSettingsDidChange, notifications::windowStackingModeDidChange}) {
            observers.push_back(notifications.addObserver(
                std::string(name), [this](const platform::Notification& notification) {
                    // The pointer form of any_cast yields null instead of throwing when the object
                    // holds another type, so notices without a view model can be recorded too.
                    const auto* sender = std::any_cast<DockViewModel*>(&notification.object);
                    posted.push_back(PostedWindowNotice{
                        .name = notification.name,
                        .mode =
                            notification.userInfo.at(std::string(notifications::modeUserInfoKey)),
                        .fromViewModel = sender && *sender == &model,
                    });
                }));
        }
        // Writes are counted by the notice the storage posts, not by comparing files, so rewriting
        // identical contents would still count.
        observers.push_back(notifications.addObserver(
            std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
            [this](const platform::Notification&) { ++settingsWrites; }));
    }

    // The flag is written but never read back into the record.
    bool storedKeepAbove() {
        const auto bytes = platform::readWholeFile(storage().settingsURL());
        // A missing file and a missing key both read as false, so a test that expects false must
        // first show that the flag was stored as true.
        return bytes && Json::parse(*bytes).value("keepAboveOtherWindows", false);
    }

    DockViewModel& model;
    std::vector<PostedWindowNotice> posted;
    int settingsWrites = 0;
    // Declared last and so destroyed first: the tokens go before the list and the counter that the
    // callbacks write to.
    std::vector<platform::ObserverToken> observers;
};

TEST_F(PreferencesControllerTest, MenuSettingsAreStoredAndConfirmed) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool(const OrvoSettings&)> stored;
        std::string status;
    };
    // The cases run in order on one strip, so each starts from what the previous one left. Some
    // values are stored or named differently from what was passed in: captureOne is stored as
    // orange and reported as Orange, and clearShaded is reported as White.
    const std::vector<Case> cases{
        {"theme", [&] { model.preferences().setThemeColor(ThemeColor::teal); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::teal; },
         "Theme color: Teal"},
        {"Capture One theme", [&] { model.preferences().setThemeColor(ThemeColor::captureOne); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::orange; },
         "Theme color: Orange"},
        {"white theme", [&] { model.preferences().setThemeColor(ThemeColor::clearShaded); },
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::clearShaded; },
         "Theme color: White"},
        {"language", [&] { model.preferences().setAppLanguage(AppLanguage::portuguese); },
         [](const OrvoSettings& s) { return s.appLanguage == AppLanguage::portuguese; },
         "Language: Portuguese"},
        {"system language", [&] { model.preferences().setAppLanguage(AppLanguage::system); },
         [](const OrvoSettings& s) { return s.appLanguage == AppLanguage::system; },
         "Language: System Default"},
        {"label style", [&] { model.preferences().setSlotLabelStyle(SetSlotLabelStyle::shot); },
         [](const OrvoSettings& s) { return s.slotLabelStyle == "SHOT"; }, "Set indicator: Shot"},
        {"dock edge", [&] { model.preferences().setDockEdge(DockEdge::left); },
         [](const OrvoSettings& s) { return s.dockEdge == DockEdge::left; },
         "Dock position: Left side"},
        {"window behaviour",
         [&] { model.preferences().setWindowStackingMode(WindowStackingMode::menuBar); },
         [](const OrvoSettings& s) { return s.windowStackingMode == WindowStackingMode::menuBar; },
         "Window behavior: System Tray"},
    };
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.name);
        setting.change();
        // The same predicate is applied to the settings in memory and to those read back from
        // storage, so a change that reached only one of them fails.
        EXPECT_TRUE(setting.stored(model.settings().state().orvoSettings));
        EXPECT_TRUE(setting.stored(storedSettings()));
        EXPECT_EQ(model.state().statusMessage, setting.status);
    }
}

TEST_F(PreferencesControllerTest, PanelSelectorsStoreWithoutAStatusLine) {
    const auto status = model.state().statusMessage;

    model.preferences().selectUtilityPanel(UtilityPanel::scripter);
    EXPECT_EQ(storedSettings().selectedUtilityPanel, UtilityPanel::scripter);

    // A request for the moodboard panel is stored as references, so the value read back differs
    // from the one passed in.
    model.preferences().selectSessionPanel(SessionPanel::moodboard);
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references);
    model.preferences().selectSessionPanel(SessionPanel::folders);
    EXPECT_EQ(model.settings().state().orvoSettings.selectedSessionPanel, SessionPanel::folders);

    EXPECT_EQ(model.state().statusMessage, status);
    EXPECT_TRUE(posted.empty());
}

TEST_F(PreferencesControllerTest, WindowBehaviourPostsBothNoticesAndClearsKeepAbove) {
    // The flag is set through the settings directly and then persisted, because changing the
    // settings and writing them are separate steps here.
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.keepAboveOtherWindows = true; });
    model.settings().persistSettings();
    ASSERT_TRUE(storedKeepAbove());

    model.preferences().setWindowStackingMode(WindowStackingMode::normalWindow);

    EXPECT_FALSE(storedKeepAbove());
    // Order and sender both count: the settings notice comes first and does not carry the view
    // model, then the stacking mode notice, which does.
    EXPECT_EQ(
        posted,
        (std::vector<PostedWindowNotice>{
            {std::string(notifications::windowSettingsDidChange), "normalWindow", false},
            {std::string(notifications::windowStackingModeDidChange), "normalWindow", true}}));
}

TEST_F(PreferencesControllerTest, DockEdgeAnnouncesTheUnchangedWindowBehaviour) {
    model.preferences().setDockEdge(DockEdge::bottom);

    // A dock edge change posts only the settings notice, carrying the mode already in force; a
    // stacking mode notice here would wrongly report a change of mode.
    EXPECT_EQ(posted,
              (std::vector<PostedWindowNotice>{
                  {std::string(notifications::windowSettingsDidChange), "reserveArea", false}}));
}

TEST_F(PreferencesControllerTest, UnchangedSettingsAreNotWrittenAgain) {
    model.preferences().setThemeColor(ThemeColor::blue);
    model.preferences().setWindowStackingMode(WindowStackingMode::menuBar);
    // The two calls above may have written and posted, so the counts start over once the values
    // are in place and only the repeated calls are measured.
    settingsWrites = 0;
    posted.clear();

    model.preferences().setThemeColor(ThemeColor::blue);
    model.preferences().selectUtilityPanel(
        model.settings().state().orvoSettings.selectedUtilityPanel);
    model.preferences().setWindowStackingMode(WindowStackingMode::menuBar);

    EXPECT_EQ(settingsWrites, 0);
    // The windows still lay themselves out: the shell re-sends the mode it holds on showing
    // the strip.
    EXPECT_EQ(posted.size(), 2u);
    // The repeated choice is still confirmed to the user although nothing was written.
    EXPECT_EQ(model.state().statusMessage, "Window behavior: System Tray");
}

}  // namespace
}  // namespace lumora::testing
