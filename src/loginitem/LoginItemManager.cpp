/*
 * Caches the login item status read from the platform service and routes later changes through one
 * publishing step, which notifies observers only when the status or the error text differs.
 */
#include "loginitem/LoginItemManager.h"

namespace lumora {

LoginItemManager::LoginItemManager(platform::LoginItem& service)
    : service_(service), status_(service.status()) {}

bool LoginItemManager::isEnabled() const {
    return status_ == platform::LoginItemStatus::enabled ||
           status_ == platform::LoginItemStatus::requiresApproval;
}

void LoginItemManager::setEnabled(bool enabled) {
    // Clears an earlier failure's message before the early return, so asking for the state already
    // held still removes it.
    publish(status_, std::nullopt);
    if (enabled == isEnabled()) {
        return;
    }
    const auto result = enabled ? service_.registerItem() : service_.unregisterItem();
    // The status is read back from the service even after a failure, since the request alone does
    // not tell what state resulted.
    publish(service_.status(), result ? std::nullopt : std::optional<std::string>(result.error()));
}

void LoginItemManager::refreshStatus() {
    publish(service_.status(), errorMessage_);
}

void LoginItemManager::openSystemSettingsLoginItems() {
    service_.openLoginItemsSettings();
}

void LoginItemManager::publish(platform::LoginItemStatus status,
                               std::optional<std::string> errorMessage) {
    if (status == status_ && errorMessage == errorMessage_) {
        return;
    }
    status_ = status;
    errorMessage_ = std::move(errorMessage);
    changes_.notifyChanged();
}

}  // namespace lumora
