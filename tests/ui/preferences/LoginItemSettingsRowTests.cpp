/*
 * Checks the row that switches the helper's start at login, using a fake login item whose status
 * and failure the tests set and whose calls they count. The fake, loginItem, plays the desktop's
 * part, while loginItems is the object the row works with. A status set on the fake reaches the
 * row once it is read again: by refreshStatus(), by a change of the switch, or when the row is
 * shown anew.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "PreferencesViewFixture.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/preferences/LoginItemSettingsRow.h"

namespace lumora::testing {
namespace {

using platform::LoginItemStatus;

class LoginItemSettingsRowTest : public PreferencesViewFixture {
protected:
    // Builds the row at the first call and keeps it, so a test can prepare the fake before the row
    // exists.
    ui::LoginItemSettingsRow& row() {
        if (row_ == nullptr) {
            row_ = &shown<ui::LoginItemSettingsRow>(loginItems);
        }
        return *row_;
    }
    QString line() { return row().statusLabel()->text(); }
    // Asks whether the button would be visible if the row were, so the answer does not depend on
    // the window being on screen.
    bool offersApproval() { return row().openLoginItemsButton()->isVisibleTo(&row()); }

private:
    ui::LoginItemSettingsRow* row_ = nullptr;
};

TEST_F(LoginItemSettingsRowTest, EachStatusShowsItsLineSwitchAndApprovalButton) {
    // Status -> switch on, approval button.
    const std::tuple<LoginItemStatus, QString, bool, bool> cases[] = {
        {LoginItemStatus::notRegistered, "Start Lumora manually when you need the helper.", false,
         false},
        {LoginItemStatus::enabled,
         "Enabled. The helper starts in the system tray after you sign in.", true, false},
        {LoginItemStatus::requiresApproval,
         "Approval required in the desktop\u2019s startup applications settings.", true, true},
        {LoginItemStatus::notFound, "The login item is unavailable in this installation.", false,
         false},
    };
    for (const auto& [status, text, on, approval] : cases) {
        SCOPED_TRACE(text.toStdString());
        loginItem.current = status;
        loginItems.refreshStatus();
        EXPECT_EQ(line(), text);
        EXPECT_FALSE(row().showsError());
        // Two statuses count as on, enabled and requiresApproval; of these only the second offers
        // the approval button.
        EXPECT_EQ(row().toggle()->isOn(), on);
        EXPECT_EQ(offersApproval(), approval);
    }
    loginItem.current = LoginItemStatus::requiresApproval;
    loginItems.refreshStatus();
    row().openLoginItemsButton()->click();
    EXPECT_EQ(loginItem.settingsOpened, 1);
}

TEST_F(LoginItemSettingsRowTest, AFailedChangeStaysInRedUntilTheSwitchIsUsedAgain) {
    loginItem.failure = "The autostart folder is read-only";
    row().toggle()->click();
    // The failed attempt is counted too, so 1 means that the switch did try to register.
    EXPECT_EQ(loginItem.registrations, 1);
    EXPECT_EQ(line(), "The autostart folder is read-only");
    EXPECT_TRUE(row().showsError());
    EXPECT_FALSE(row().toggle()->isOn()) << "what the desktop has";

    // Shown again (the section left and come back to): the status is read anew, the error stays.
    loginItem.current = LoginItemStatus::enabled;
    row().hide();
    row().show();
    EXPECT_TRUE(row().toggle()->isOn());
    EXPECT_EQ(line(), "The autostart folder is read-only");

    // A flip to the state it already has only clears the error.
    loginItem.failure.reset();
    loginItems.setEnabled(true);
    // Still the one failed attempt from above: the status is enabled already, so turning it on
    // registers nothing.
    EXPECT_EQ(loginItem.registrations, 1);
    EXPECT_FALSE(row().showsError());
    EXPECT_EQ(line(), "Enabled. The helper starts in the system tray after you sign in.");
}

TEST_F(LoginItemSettingsRowTest, WhileApprovalIsDueOnChangesNothingAndOffUnregisters) {
    loginItem.needsApproval = true;
    loginItem.failure = "Autostart is managed by the administrator";
    // Leaves an error on the row. The refresh below changes the status but keeps the error, so the
    // row then has an error and an approval due at once.
    row().toggle()->click();
    loginItem.failure.reset();
    loginItem.current = LoginItemStatus::requiresApproval;
    loginItems.refreshStatus();
    ASSERT_TRUE(row().showsError());
    EXPECT_TRUE(row().toggle()->isOn());
    EXPECT_TRUE(offersApproval());

    loginItems.setEnabled(true);
    EXPECT_EQ(loginItem.registrations, 1) << "nothing registered again";
    // The approval text is back, which shows that the request cleared the error although nothing
    // was registered.
    EXPECT_EQ(line(), "Approval required in the desktop\u2019s startup applications settings.");

    // The switch shows on while approval is due, so this click means off and withdraws the
    // registration.
    row().toggle()->click();
    EXPECT_EQ(loginItem.unregistrations, 1);
    EXPECT_FALSE(row().toggle()->isOn());
    EXPECT_EQ(line(), "Start Lumora manually when you need the helper.");
    EXPECT_FALSE(offersApproval());
}

}  // namespace
}  // namespace lumora::testing
