#pragma once

#include <optional>
#include <string>

#include "platform/LoginItem.h"
#include "platform/Observable.h"

namespace lumora {

// The one place that registers and unregisters the application as its own login item. The
// preferences row observes it; the application delegate refreshes it at launch and whenever
// the application becomes active. Main thread only.
class LoginItemManager {
public:
    explicit LoginItemManager(platform::LoginItem& service);

    platform::LoginItemStatus status() const { return status_; }
    // The description of the last failed registration or unregistration.
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    // Approval still to be given counts as enabled.
    bool isEnabled() const;
    platform::Observable& changes() { return changes_; }

    void setEnabled(bool enabled);
    void refreshStatus();
    // Where the user gives the approval the desktop waits for.
    void openSystemSettingsLoginItems();

private:
    void publish(platform::LoginItemStatus status, std::optional<std::string> errorMessage);

    platform::LoginItem& service_;
    platform::LoginItemStatus status_;
    std::optional<std::string> errorMessage_;
    platform::Observable changes_;
};

}  // namespace lumora
