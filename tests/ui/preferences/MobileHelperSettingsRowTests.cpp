/*
 * Checks the row that lists approved mobile devices as cards, each with an access picker, folder
 * buttons and a button to forget the device. Devices and grants are put directly into the model's
 * services, while clicks go through the cards; the tests then read the status text and the cards
 * as redrawn. A change in what the cards show replaces them, so a card is fetched again by its
 * index after each step and not kept.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>

#include "PreferencesViewFixture.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/preferences/HelperDeviceAccessPicker.h"
#include "ui/preferences/MobileHelperSettingsRow.h"

namespace lumora::testing {
namespace {

const OrvoHelperClientDevice kPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
// The line break in the name is there for the checks that names are shown and read out on one
// line.
const OrvoHelperClientDevice kTablet{"TABLET-1", "Assistant\niPad", "iPad", "tablet token"};

class MobileHelperSettingsRowTest : public PreferencesViewFixture {
protected:
    // Built at the first call, so devices approved before that are already in the model when the
    // row is made.
    ui::MobileHelperSettingsRow& row() {
        if (row_ == nullptr) {
            row_ = &shown<ui::MobileHelperSettingsRow>(model());
        }
        return *row_;
    }
    void approve(const OrvoHelperClientDevice& device, HelperDeviceAccessLevel level) {
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it, and it
        // compiles only because the helper returns void.
        ASSERT_TRUE(model().helperService().recordHelperDevice(device, level));
    }
    ui::HelperDeviceCard& card(std::size_t index) { return *row().cards().at(index); }
    // What the view model announces next is drawn anew.
    void announce() { model().setDockVisualScale(1.0); }
    // Saves a grant straight into the store, without the approval dialog, and reports whether that
    // worked. The row is not told here, so callers follow it with announce().
    bool grant(const OrvoHelperClientDevice& device) {
        // Does nothing if the folder exists already, so one test may call grant() twice.
        std::filesystem::create_directories(folder / "Shoot");
        return model()
            .helperFolderGrants()
            .store()
            .saveGrant({folder / "Shoot"}, device)
            .has_value();
    }

private:
    ui::MobileHelperSettingsRow* row_ = nullptr;
};

TEST_F(MobileHelperSettingsRowTest, WithoutDevicesOnlyTheHeaderAndTheEmptyNoteShow) {
    EXPECT_TRUE(row().cards().empty());
    EXPECT_TRUE(row().emptyNote()->isVisibleTo(&row()));
    EXPECT_FALSE(row().explanationNote()->isVisibleTo(&row()));
    EXPECT_EQ(row().stateLine()->text(), "Choose View Only or Control for each approved device.");
    EXPECT_TRUE(row().deviceControlSwitch()->isOn());
}

TEST_F(MobileHelperSettingsRowTest, OneCardPerDeviceShowingItsEffectiveAccess) {
    approve(kPhone, HelperDeviceAccessLevel::control);
    approve(kTablet, HelperDeviceAccessLevel::viewOnly);
    ASSERT_EQ(row().cards().size(), 2u);
    EXPECT_FALSE(row().emptyNote()->isVisibleTo(&row()));
    EXPECT_TRUE(row().explanationNote()->isVisibleTo(&row()));
    const auto accent = accentColor(ThemeColor::orange);
    // Control devices first, as the view model keeps them.
    EXPECT_EQ(card(0).nameLabel()->text(), "Studio iPhone");
    // The status line joins the platform and the effective access with a middle dot.
    EXPECT_EQ(card(0).statusLabel()->text(), "iPhone \u00B7 Control");
    EXPECT_EQ(card(0).model().platformSymbol, "iphone");
    EXPECT_EQ(card(0).model().iconColour, accent);
    EXPECT_EQ(card(0).accessPicker()->selection(), HelperDeviceAccessLevel::control);
    EXPECT_EQ(card(1).nameLabel()->text(), "Assistant iPad") << "on one line";
    EXPECT_EQ(card(1).statusLabel()->text(), "iPad \u00B7 View Only");
    EXPECT_EQ(card(1).model().platformSymbol, "ipad");
    EXPECT_EQ(card(1).model().iconColour, whiteAt(0.42));
    EXPECT_EQ(card(1).accessPicker()->selection(), HelperDeviceAccessLevel::viewOnly);
    EXPECT_EQ(card(1).forgetButton()->accessibleName(), "Forget Assistant iPad");
    EXPECT_EQ(card(1).accessPicker()->accessibleName(), "Access for Assistant iPad");
    EXPECT_EQ(card(1).accessPicker()->accessibleDescription(), "View Only");

    // Device Control paused: the saved level stays, the access shown is View Only.
    row().deviceControlSwitch()->click();
    // The switch writes the setting for all devices and leaves the level saved for each one alone.
    EXPECT_FALSE(settings().allowMobileHelperChanges);
    EXPECT_EQ(status(), "All mobile devices set to view-only");
    EXPECT_FALSE(row().deviceControlSwitch()->isOn());
    EXPECT_EQ(row().stateLine()->text(),
              "All devices are View Only while control is paused. Saved access levels are kept.");
    EXPECT_EQ(row().borderColour(), ui::toQColor(withOpacity(accent, 0.10)));
    EXPECT_EQ(card(0).statusLabel()->text(), "iPhone \u00B7 View Only (Control paused)");
    EXPECT_EQ(card(0).model().iconColour, whiteAt(0.42));
    // The picker shows the saved level, not the effective one, so it stays on Control during the
    // pause and the card returns to Control afterwards.
    EXPECT_EQ(card(0).accessPicker()->selection(), HelperDeviceAccessLevel::control);

    row().deviceControlSwitch()->click();
    EXPECT_EQ(status(), "Approved mobile devices can control Lumora");
    EXPECT_EQ(card(0).statusLabel()->text(), "iPhone \u00B7 Control");
    EXPECT_EQ(row().borderColour(), ui::toQColor(withOpacity(accent, 0.22)));
}

TEST_F(MobileHelperSettingsRowTest, EverySegmentClickGoesToTheViewModelEvenTheSelectedOne) {
    approve(kPhone, HelperDeviceAccessLevel::viewOnly);
    // Has to exist before the click, since it is there to collect the status texts that follow.
    StatusHistory history(model());
    const auto seen = model().helperService().state().helperDeviceAuthorizations[0].lastSeenAt;
    // Without moving the clock on, the new time of last contact could not be later than the old
    // one, and the comparison below would fail.
    clock.advance(60);
    card(0).accessPicker()->segment(HelperDeviceAccessLevel::viewOnly)->click();
    EXPECT_TRUE(history.contains("Studio iPhone is view-only"));
    // The level was View Only before the click as well; the later time is what shows that the
    // click was still passed on and recorded.
    EXPECT_GT(model().helperService().state().helperDeviceAuthorizations[0].lastSeenAt, seen);

    card(0).accessPicker()->segment(HelperDeviceAccessLevel::control)->click();
    EXPECT_EQ(status(), "Control granted to Studio iPhone");
    EXPECT_EQ(card(0).accessPicker()->selection(), HelperDeviceAccessLevel::control);
}

TEST_F(MobileHelperSettingsRowTest, FolderMinusShowsOnlyForAGrantOfTheCurrentToken) {
    approve(kPhone, HelperDeviceAccessLevel::control);
    // Without a valid grant the button is null and not just hidden, so it has to be checked before
    // use.
    EXPECT_EQ(card(0).removeFolderAccessButton(), nullptr);

    // The same device id with another token: a grant made for it must not count for the device as
    // approved now.
    auto older = kPhone;
    older.authorizationToken = "older token";
    ASSERT_TRUE(grant(older));
    announce();
    EXPECT_EQ(card(0).removeFolderAccessButton(), nullptr) << "made for an older token";

    ASSERT_TRUE(grant(kPhone));
    announce();
    ASSERT_NE(card(0).removeFolderAccessButton(), nullptr);
    EXPECT_EQ(card(0).removeFolderAccessButton()->toolTip(),
              "Remove this device's file and folder access. It will need approval again.");
}

TEST_F(MobileHelperSettingsRowTest, FolderButtonsAskForApprovalAndRemoveTheGrantAtOnce) {
    approve(kPhone, HelperDeviceAccessLevel::control);
    // Each card has the same buttons, so the device's name in the accessible name tells a reader
    // which card this one belongs to.
    EXPECT_EQ(card(0).chooseFoldersButton()->accessibleName(), "Choose folders for Studio iPhone");
    card(0).chooseFoldersButton()->click();
    ASSERT_EQ(folderApprovalChoosers.shown().size(), 1u);
    EXPECT_EQ(folderApprovalChoosers.last().deviceName, "Studio iPhone");

    // Nothing is chosen in the dialog opened above; the grant is stored directly to bring up the
    // remove button.
    ASSERT_TRUE(grant(kPhone));
    announce();
    ASSERT_NE(card(0).removeFolderAccessButton(), nullptr);
    card(0).removeFolderAccessButton()->click();
    EXPECT_EQ(status(), "Mobile file and folder access removed");
    // Access is taken away with no confirmation first, so the prompter has nothing to show.
    EXPECT_TRUE(prompter.presented().empty());
    EXPECT_FALSE(model().helperFolderGrants().hasValidGrant(kPhone));
    EXPECT_EQ(card(0).removeFolderAccessButton(), nullptr);
}

TEST_F(MobileHelperSettingsRowTest, CardsAreBuiltAgainOnlyWhenWhatTheyShowChanges) {
    approve(kPhone, HelperDeviceAccessLevel::control);
    // The address serves as the card's identity: the same address after the announcements means
    // that the card was kept.
    auto* first = &card(0);
    for (int tick = 0; tick < 10; ++tick) {
        announce();
    }
    EXPECT_EQ(&card(0), first);

    model().helperService().setHelperDeviceControl(kPhone.id, false);
    // The first card may be gone by now, so its pointer is only compared and must not be read.
    EXPECT_NE(&card(0), first);
    EXPECT_EQ(card(0).statusLabel()->text(), "iPhone \u00B7 View Only");
}

TEST_F(MobileHelperSettingsRowTest, ForgetActsAtOnceAndTheLastCardLeavesTheEmptyNote) {
    approve(kPhone, HelperDeviceAccessLevel::control);
    // The click removes the card that its button belongs to, so no reference to that card may be
    // used after this line.
    card(0).forgetButton()->click();
    EXPECT_EQ(status(), "Forgot Studio iPhone");
    EXPECT_TRUE(prompter.presented().empty());
    EXPECT_TRUE(row().cards().empty());
    EXPECT_TRUE(row().emptyNote()->isVisibleTo(&row()));
}

}  // namespace
}  // namespace lumora::testing
