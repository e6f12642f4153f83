/*
 * Plays back scripted answers: the setters store an outcome, and requestAccess() and save() read
 * it on each call until it is changed. The two are independent, so save() does not look at the
 * access setting.
 */
#include "support/FakeContactsStore.h"

namespace lumora::platform {

void FakeContactsStore::setAccess(Access access, std::string errorDescription) {
    access_ = access;
    accessError_ = std::move(errorDescription);
}

void FakeContactsStore::setSaveFailure(std::string description) {
    saveFailure_ = std::move(description);
}

std::expected<bool, std::string> FakeContactsStore::requestAccess() {
    ++accessRequests_;
    switch (access_) {
        case Access::granted:
            return true;
        case Access::denied:
            return false;
        case Access::error:
            break;
    }
    return std::unexpected(accessError_);
}

std::expected<void, std::string> FakeContactsStore::save(const std::vector<NewContact>& contacts) {
    // A failing save returns before anything is recorded.
    if (!saveFailure_.empty()) {
        return std::unexpected(saveFailure_);
    }
    saves_.push_back(contacts);
    return {};
}

}  // namespace lumora::platform
