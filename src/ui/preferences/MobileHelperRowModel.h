#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/HelperDeviceAuthorization.h"
#include "model/SettingsEnumerations.h"
#include "ui/ThemePalette.h"

// What the preferences' mobile helper row shows: Device Control and one card per approved
// device, with the access each one has now.
namespace lumora {

struct HelperDeviceCardModel {
    HelperDeviceAuthorization device;
    // "ipad" for a platform of exactly "iPad", else "iphone".
    std::string platformSymbol;
    // "Control", "View Only (Control paused)" or "View Only".
    std::string accessText;
    // The accent while the device may act, else white at 42 %.
    SrgbColor iconColour;
    // A folder grant made for the device's current token.
    bool hasFolderAccess = false;
    // The access picker shows Control: the saved level, kept while Device Control is paused.
    bool pickerShowsControl = false;

    bool operator==(const HelperDeviceCardModel&) const = default;
};

struct MobileHelperRowModel {
    bool deviceControlOn = false;
    SrgbColor accent;
    std::string stateLine;
    // The accent at 22 % with Device Control on, at 10 % with it off.
    SrgbColor border;
    // In the view model's order.
    std::vector<HelperDeviceCardModel> cards;

    bool operator==(const MobileHelperRowModel&) const = default;
};

// `hasFolderAccess` is asked once per device.
MobileHelperRowModel mobileHelperRowModel(
    const std::vector<HelperDeviceAuthorization>& devices, bool deviceControlOn, ThemeColor theme,
    const std::function<bool(const HelperDeviceAuthorization&)>& hasFolderAccess);

}  // namespace lumora
