/*
 * Pictures the preferences window section by section, two of its dropdowns opened, and the cards
 * of approved devices. The fixture supplies a fake login item and can record two devices in the
 * model. Model state is set before the view that shows it is built, and pending Qt events are
 * processed before each save so that the page shows the result of the last click or change.
 */
#include <QApplication>
#include <filesystem>

#include "loginitem/LoginItemManager.h"
#include "support/FakeLoginItem.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/preferences/AppPreferencesView.h"
#include "ui/preferences/MobileHelperSettingsRow.h"
#include "ui/preferences/SettingDropdownView.h"

namespace lumora::testing {
namespace {

class PreferencesGallery : public ViewGallery {
protected:
    // Two approved devices, one with a folder grant, one a tablet.
    void approveDevices(DockViewModel& model) {
        const OrvoHelperClientDevice phone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
        const OrvoHelperClientDevice tablet{"TABLET-1", "Assistant iPad", "iPad", "tablet token"};
        model.helperService().recordHelperDevice(phone, HelperDeviceAccessLevel::control);
        model.helperService().recordHelperDevice(tablet, HelperDeviceAccessLevel::viewOnly);
        // The folder is created on disk before the grant names it; the grant goes to the phone,
        // which leaves the tablet without one.
        std::filesystem::create_directories(folder / "Shoot");
        (void)model.helperFolderGrants().store().saveGrant({folder / "Shoot"}, phone);
    }

    // Declared before the manager, which is constructed with a reference to it; members are
    // destroyed in reverse, so the manager goes first.
    platform::FakeLoginItem loginItem;
    LoginItemManager loginItems{loginItem};
};

TEST_F(PreferencesGallery, EachSection) {
    auto& model = open();
    approveDevices(model);
    ui::AppPreferencesView view(model, loginItems, [] {});
    view.resize(720, 600);
    view.show();
    // One view serves all the pages, and each file name comes from the section's raw value, so a
    // changed raw value also renames its page.
    for (const auto& info : appPreferencesSections()) {
        view.sidebarRow(info.section)->click();
        QApplication::processEvents();
        save(view, "preferences-" + std::string(info.rawValue));
    }
}

TEST_F(PreferencesGallery, DropdownOpen) {
    auto& model = open();
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    for (const auto which : {SettingDropdown::themeColor, SettingDropdown::cameraSlotAssignment}) {
        QWidget host;
        ui::fillWithPopoverBackground(host);
        // The host owns the dropdown and deletes it at the end of each pass, so the second one
        // starts afresh.
        auto* dropdown = new ui::SettingDropdownView(model, which, &host);
        dropdown->row()->click();
        host.resize(460, 420);
        // Leaves a margin of 16 on each side: 460 - 32 = 428 and 420 - 32 = 388.
        dropdown->setGeometry(16, 16, 428, 388);
        host.show();
        QApplication::processEvents();
        save(host, which == SettingDropdown::themeColor ? "preferences-theme-dropdown-open"
                                                        : "preferences-camera-dropdown-open");
    }
}

TEST_F(PreferencesGallery, DeviceCards) {
    auto& model = open();
    approveDevices(model);
    for (const bool deviceControl : {true, false}) {
        // Set before the row is built, so each pass pictures a new row under one value of the
        // switch, with the same two devices.
        model.helperService().setAllowMobileHelperChanges(deviceControl);
        QWidget host;
        ui::fillWithPopoverBackground(host);
        auto* row = new ui::MobileHelperSettingsRow(model, &host);
        host.resize(460, 260);
        row->setGeometry(16, 16, 428, 228);
        host.show();
        QApplication::processEvents();
        save(host, deviceControl ? "preferences-device-cards" : "preferences-device-cards-paused");
    }
}

}  // namespace
}  // namespace lumora::testing
