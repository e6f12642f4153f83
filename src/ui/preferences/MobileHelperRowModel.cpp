/*
 * Computes what the mobile helper row shows from the devices, the Device Control setting and the
 * theme. It keeps no state, and the result can be compared with an earlier one to see whether
 * anything shown has changed.
 */
#include "ui/preferences/MobileHelperRowModel.h"

namespace lumora {

MobileHelperRowModel mobileHelperRowModel(
    const std::vector<HelperDeviceAuthorization>& devices, bool deviceControlOn, ThemeColor theme,
    const std::function<bool(const HelperDeviceAuthorization&)>& hasFolderAccess) {
    const auto accent = accentColor(theme);
    MobileHelperRowModel row{
        .deviceControlOn = deviceControlOn,
        .accent = accent,
        .stateLine = deviceControlOn ? "Choose View Only or Control for each approved device."
                                     : "All devices are View Only while control is paused. "
                                       "Saved access levels are kept.",
        .border = withOpacity(accent, deviceControlOn ? 0.22 : 0.10),
    };
    for (const auto& device : devices) {
        // Both the saved level and the global switch must allow control. With canControl true and
        // Device Control off, acts is false: the text is "View Only (Control paused)" and the icon
        // is grey, yet pickerShowsControl stays true.
        const bool acts = device.canControl && deviceControlOn;
        // An empty hasFolderAccess function counts as no access for every device; it is tested
        // before being called.
        row.cards.push_back({
            .device = device,
            .platformSymbol = device.platform == "iPad" ? "ipad" : "iphone",
            .accessText = acts                ? "Control"
                          : device.canControl ? "View Only (Control paused)"
                                              : "View Only",
            .iconColour = acts ? accent : whiteAt(0.42),
            .hasFolderAccess = hasFolderAccess && hasFolderAccess(device),
            .pickerShowsControl = device.canControl,
        });
    }
    return row;
}

}  // namespace lumora
