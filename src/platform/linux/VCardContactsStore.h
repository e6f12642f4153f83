#pragma once

#include <filesystem>

#include "platform/Clock.h"
#include "platform/ContactsStore.h"

namespace lumora::platform {

// Adds contacts as vCard files in a contacts folder that address books and phones import: one
// file per save, named after the time of the save, written whole or not at all. The folder lies
// outside the storage root, so saved workspace presets do not carry contacts along.
class VCardContactsStore final : public ContactsStore {
public:
    VCardContactsStore(std::filesystem::path folder, const Clock& clock);

    // Creates the folder when it is missing (private to the user); access is refused when the
    // folder cannot be made or written.
    std::expected<bool, std::string> requestAccess() override;
    std::expected<void, std::string> save(const std::vector<NewContact>& contacts) override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path freeFileName() const;

    std::filesystem::path folder_;
    const Clock& clock_;
};

}  // namespace lumora::platform
