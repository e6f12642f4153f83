#pragma once

#include <optional>
#include <string>

#include "platform/LoginItem.h"

namespace lumora::platform {

// A login item whose status the test sets; registration can be made to fail or to wait for
// the user's approval. Counts the requests to open the desktop's login item settings.
class FakeLoginItem final : public LoginItem {
public:
    LoginItemStatus status() const override { return current; }
    std::expected<void, std::string> registerItem() override {
        ++registrations;
        if (failure) {
            return std::unexpected(*failure);
        }
        current = needsApproval ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
        return {};
    }
    std::expected<void, std::string> unregisterItem() override {
        ++unregistrations;
        if (failure) {
            return std::unexpected(*failure);
        }
        current = LoginItemStatus::notRegistered;
        return {};
    }
    void openLoginItemsSettings() override { ++settingsOpened; }

    LoginItemStatus current = LoginItemStatus::notRegistered;
    std::optional<std::string> failure;
    bool needsApproval = false;
    int registrations = 0;
    int unregistrations = 0;
    int settingsOpened = 0;
};

}  // namespace lumora::platform
