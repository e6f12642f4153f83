#pragma once

#include <string>
#include <vector>

#include "platform/ContactsStore.h"

namespace lumora::platform {

// An address book that answers the access request and the save as a test scripts them, and
// keeps what was saved.
class FakeContactsStore final : public ContactsStore {
public:
    enum class Access { granted, denied, error };

    void setAccess(Access access, std::string errorDescription = "Contacts are unavailable.");
    // The next saves fail with this description; an empty text lets them succeed again.
    void setSaveFailure(std::string description);
    void setDestinationName(std::string name) { destinationName_ = std::move(name); }

    int accessRequests() const { return accessRequests_; }
    // One entry per successful save.
    const std::vector<std::vector<NewContact>>& saves() const { return saves_; }

    std::expected<bool, std::string> requestAccess() override;
    std::expected<void, std::string> save(const std::vector<NewContact>& contacts) override;
    std::string destinationName() const override { return destinationName_; }

private:
    Access access_ = Access::granted;
    std::string accessError_;
    std::string saveFailure_;
    std::string destinationName_ = "the test address book";
    int accessRequests_ = 0;
    std::vector<std::vector<NewContact>> saves_;
};

}  // namespace lumora::platform
