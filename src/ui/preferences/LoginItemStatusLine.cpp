/*
 * Chooses the words, the error mark and the button offer for the login item row from a status and
 * an optional failure message, keeping no state.
 */
#include "ui/preferences/LoginItemStatusLine.h"

namespace lumora {

namespace {

std::string loginItemStatusText(platform::LoginItemStatus status) {
    // There is no default label, so compilers can warn when a new status lacks a case. The return
    // after the switch covers values outside the enumerators.
    switch (status) {
        case platform::LoginItemStatus::notRegistered:
            return "Start Lumora manually when you need the helper.";
        case platform::LoginItemStatus::enabled:
            return "Enabled. The helper starts in the system tray after you sign in.";
        case platform::LoginItemStatus::requiresApproval:
            return "Approval required in the desktop\u2019s startup applications settings.";
        case platform::LoginItemStatus::notFound:
            return "The login item is unavailable in this installation.";
    }
    return "Login item status is unavailable.";
}

}  // namespace

LoginItemStatusLine loginItemStatusLine(platform::LoginItemStatus status,
                                        const std::optional<std::string>& errorMessage) {
    // A message replaces the status text, but the button depends on the status alone:
    // requiresApproval with a failure gives the red message and still offers the button.
    return {
        .text = errorMessage ? *errorMessage : loginItemStatusText(status),
        .isError = errorMessage.has_value(),
        .offersOpenLoginItems = status == platform::LoginItemStatus::requiresApproval,
    };
}

}  // namespace lumora
