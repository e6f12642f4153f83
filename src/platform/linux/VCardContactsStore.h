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
    // Messages name the folder with `home` (when given and the folder lies in it) shown as "~".
    VCardContactsStore(std::filesystem::path folder, const Clock& clock,
                       std::filesystem::path home = {});

    // Creates the folder when it is missing (private to the user); access is refused when the
    // folder cannot be made or written.
    std::expected<bool, std::string> requestAccess() override;
    std::expected<void, std::string> save(const std::vector<NewContact>& contacts) override;
    std::string destinationName() const override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path freeFileName() const;

    std::filesystem::path folder_;
    const Clock& clock_;
    std::filesystem::path home_;
};

}  // namespace lumora::platform
