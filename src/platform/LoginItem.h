#pragma once

#include <expected>
#include <string>

namespace lumora::platform {

// What the desktop has of the application's own login item.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

// The application's own entry among the programs the desktop starts at login.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual LoginItemStatus status() const = 0;
    // A failure carries a description for the user.
    virtual std::expected<void, std::string> registerItem() = 0;
    virtual std::expected<void, std::string> unregisterItem() = 0;
    // Opens the desktop's own list of the programs started at login, where the user approves
    // an entry that waits for approval.
    virtual void openLoginItemsSettings() = 0;
};

}  // namespace lumora::platform
