/*
 * Checks the preferences window, the login item status and the ways a bug report or a support
 * request leaves the app. A report is first written under the cache folder; it then goes out as an
 * attachment of a composed mail, or is revealed in the file manager beside a mailto link when
 * composing is not possible. A failed write ends in an alert before any mail is begun. The fake
 * mail service, desktop and prompter record these steps, and their counts show which way was
 * taken.
 */
#include <gtest/gtest.h>

#include "app/LumoraApp.h"
#include "app/LumoraAppFixture.h"
#include "app/SupportMail.h"

namespace lumora::testing {
namespace {

class LumoraAppSupportTest : public LumoraAppFixture {
protected:
    // The fixture supplies the cache folder; the two folders below it are the app's own choice.
    std::filesystem::path reportFolder() { return folder / "cache" / "Lumora" / "BugReports"; }
};

// The preferences need a view model and so a strip, but none exists while the guide is open. One
// is built for them and kept hidden, so that it does not appear before the guide ends.
TEST_F(LumoraAppSupportTest, PreferencesBeforeAnyStripBuildTheStripHidden) {
    launch();
    // The state the test depends on: the first launch is still at the guide.
    ASSERT_TRUE(windows.welcomeOpen);
    app->showPreferencesWindow();
    ASSERT_NE(app->dockWindowController(), nullptr);
    EXPECT_FALSE(stripWindow()->visible);
    EXPECT_TRUE(app->bannerWindowsHidden());
    ASSERT_NE(preferencesWindow, nullptr);
    EXPECT_EQ(&preferencesWindow->viewModel(), &app->dockWindowController()->viewModel());
    EXPECT_EQ(preferences.autosaveName, "LumoraPreferencesFrame");
    EXPECT_TRUE(preferencesWindow->visible);
}

// The window shows the settings of the strip the user was working in. It is moved to another
// strip's model by rebuilding its content, except while it is the key window itself.
TEST_F(LumoraAppSupportTest, PreferencesFollowTheKeyStripAndKeepTheirContentWhenKey) {
    completeWelcome();
    launch();
    auto& primary = app->dockWindowController()->viewModel();
    primary.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    runLoop.advance(0.5);
    auto* second = app->secondaryDockWindowController();
    ASSERT_NE(second, nullptr);

    // Two facts make a strip the one in use: its window is key, and the host says a strip is in
    // front.
    windowOf(second)->key = true;
    host.front = FrontWindow::strip;
    app->showPreferencesWindow();
    EXPECT_EQ(&preferencesWindow->viewModel(), &second->viewModel());

    windowOf(second)->key = false;
    stripWindow()->key = true;
    app->showPreferencesWindow();
    EXPECT_EQ(preferences.created, 1) << "one window for the life of the application";
    EXPECT_EQ(&preferencesWindow->viewModel(), &primary);
    // One build when the window was made for the second strip, one when it moved to the primary.
    EXPECT_EQ(preferences.contentBuilds, 2);

    // Asked again while it is the key window: nothing is rebuilt.
    windowOf(second)->key = true;
    preferencesWindow->key = true;
    // The second strip's key flag is set again, yet the front window is not a strip: the
    // preferences are in use and must keep what they show.
    host.front = FrontWindow::other;
    app->showPreferencesWindow();
    EXPECT_EQ(preferences.contentBuilds, 2);
    EXPECT_EQ(&preferencesWindow->viewModel(), &primary);

    // Closing the second strip points the window back at the primary's settings.
    preferencesWindow->key = false;
    app->showPreferencesWindow();
    ASSERT_EQ(&preferencesWindow->viewModel(), &second->viewModel());
    // The window is showing the second strip's model at this point. It must leave that model when
    // the strip closes, without being asked for again.
    app->closeSecondaryDockWindow();
    EXPECT_EQ(&preferencesWindow->viewModel(), &primary);
}

// The login item can be changed outside the app, so a status kept from the launch would go stale.
// Becoming active is the moment to read it again.
TEST_F(LumoraAppSupportTest, LoginItemStatusIsReadAtLaunchAndActivation) {
    completeWelcome();
    loginItem.current = platform::LoginItemStatus::enabled;
    launch();
    EXPECT_EQ(loginItems.status(), platform::LoginItemStatus::enabled);
    // Changes the system's answer behind the manager's back, as the user does in the desktop's own
    // settings.
    loginItem.current = platform::LoginItemStatus::notRegistered;
    app->applicationDidBecomeActive();
    EXPECT_EQ(loginItems.status(), platform::LoginItemStatus::notRegistered);
}

// The report has to show the settings in use, so two that differ from the usual are stored before
// the launch and looked for in the file.
TEST_F(LumoraAppSupportTest, ReportABugAttachesTheReportToAMailToSupport) {
    completeWelcome();
    auto settings = storedSettings();
    settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    // The report writes the name shown to the user: this value appears there as "White".
    settings.themeColor = ThemeColor::clearShaded;
    writeStored(settings, storage().settingsURL());
    launch();
    // The launch may have activated the app already, so the report is measured by the difference.
    const int activations = host.activations;

    app->reportBug();
    ASSERT_EQ(mail.drafts.size(), 1u);
    const auto& draft = mail.drafts.front();
    EXPECT_EQ(draft.recipients, std::vector<std::string>{"support@example.com"});
    EXPECT_EQ(draft.subject, "Lumora Bug Report");
    // Built from the same facts that bugReportSources() gives, so this compares the data passed in
    // and leaves the wording to the mail code.
    EXPECT_EQ(
        draft.body,
        supportmail::bugMailBody(
            {.version = "1.4", .build = "140", .operatingSystemVersion = "Debian GNU/Linux 12"}));
    ASSERT_EQ(draft.attachments.size(), 1u);
    EXPECT_EQ(draft.attachments.front().parent_path(), reportFolder());
    EXPECT_NE(readFile(draft.attachments.front())
                  .find("APP STATE\n  Dual-session window: Enabled\n  Session mode: Vura "
                        "Zezarud\n  Theme: White\n"),
              std::string::npos);
    EXPECT_EQ(host.activations, activations + 1);
    EXPECT_TRUE(prompter.shown().empty());

    // A second request in the same second replaces the file and starts another mail.
    defaults.setText(supportmail::supportAddressKey, "help@studio.example");
    app->reportBug();
    ASSERT_EQ(mail.drafts.size(), 2u);
    // The address stored in the defaults takes the place of the built-in one and applies to the
    // next request without a restart.
    EXPECT_EQ(mail.drafts.back().recipients, std::vector<std::string>{"help@studio.example"});
    EXPECT_EQ(mail.drafts.back().attachments, draft.attachments);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(reportFolder()),
                            std::filesystem::directory_iterator()),
              1);
}

// A report that cannot be made must not lead to a mail without its attachment, so nothing is sent,
// opened or revealed.
TEST_F(LumoraAppSupportTest, AReportThatCannotBeWrittenAlertsAndStartsNoMail) {
    completeWelcome();
    launch();
    // A file under the folder's name makes creating folders below it fail for every user, which
    // taking away permissions would not do for root.
    writeFile(folder / "cache", "a file where the cache folder should be");
    app->reportBug();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().front().message, "Couldn\u2019t Create Bug Report");
    // Compares the fixed opening alone; what follows the blank line is left open.
    EXPECT_TRUE(prompter.shown().front().informativeText.starts_with(
        "Lumora couldn\u2019t prepare the diagnostic attachment.\n\n"));
    EXPECT_TRUE(mail.drafts.empty());
    EXPECT_TRUE(desktop.openedURLs().empty());
    EXPECT_TRUE(desktop.revealedItems().empty());
}

// A mailto link carries no attachment here, so three things have to work together: the file is
// revealed, the mail text names its path, and an alert tells the user about it.
TEST_F(LumoraAppSupportTest, WithoutAComposeServiceTheReportIsShownForAttachingByHand) {
    completeWelcome();
    launch();
    mail.composeAvailable = false;
    app->reportBug();
    ASSERT_EQ(desktop.revealedItems().size(), 1u);
    // The first reveal request, and the first item in it.
    const auto report = desktop.revealedItems().front().front();
    EXPECT_EQ(report.parent_path(), reportFolder());
    ASSERT_EQ(desktop.openedURLs().size(), 1u);
    const auto url = desktop.openedURLs().front();
    EXPECT_TRUE(url.starts_with("mailto:support@example.com?subject=Lumora%20Bug%20Report&body="));
    EXPECT_NE(url.find("%0APlease%20attach%20this%20diagnostic%20report%3A%0A"), std::string::npos);
    std::string encodedPath;
    // Encodes the slashes and copies the rest, so /tmp/a becomes %2Ftmp%2Fa. This matches the link
    // as long as the test folder's path has no other character that needs encoding.
    for (const char c : report.string()) {
        encodedPath += c == '/' ? std::string("%2F") : std::string(1, c);
    }
    EXPECT_TRUE(url.ends_with(encodedPath)) << "the full path, not abbreviated";
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().front().message, "Diagnostic Report Ready");
    EXPECT_EQ(prompter.shown().front().buttons, std::vector<std::string>{"OK"});

    // An address that cannot form a mail: still the file and the alert, no draft.
    defaults.setText(supportmail::supportAddressKey, "--help");
    app->reportBug();
    // The single link is still the one from the first request, while the reveals and alerts have
    // each grown from one to two.
    EXPECT_EQ(desktop.openedURLs().size(), 1u);
    EXPECT_EQ(desktop.revealedItems().size(), 2u);
    EXPECT_EQ(prompter.shown().size(), 2u);
}

// The body starts with two line breaks, which leaves room to write above the footer with the
// version and the system.
TEST_F(LumoraAppSupportTest, ContactSupportOpensAMailWithTheFooter) {
    completeWelcome();
    launch();
    app->contactSupport();
    EXPECT_EQ(desktop.openedURLs(),
              std::vector<std::string>{"mailto:support@example.com?subject=Lumora%20Support&body="
                                       "%0A%0A---%0ALumora%201.4%20%28140%29%0ADebian%"
                                       "20GNU%2FLinux%2012"});
    // Put into the link, this address would add a field of its own after the question mark. The
    // app refuses it as a whole: the count of links stays at one and a beep answers.
    defaults.setText(supportmail::supportAddressKey, "support@example.com?cc=someone@else");
    app->contactSupport();
    EXPECT_EQ(desktop.openedURLs().size(), 1u);
    EXPECT_EQ(host.beeps, 1);
}

}  // namespace
}  // namespace lumora::testing
