#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "mobile/grants/HelperFolderAccessStore.h"
#include "workspace/folders/HelperFolderAccess.h"

namespace lumora {

namespace platform {
class Bookmarks;
class Clock;
}  // namespace platform

// The strip's view of the devices' folder grants: its own store over the shared grant file,
// opened on first use, and the device approvals a compare checks again when it ends.
class HelperFolderGrants final : public HelperFolderAccess {
public:
    HelperFolderGrants(std::filesystem::path fileURL, platform::Bookmarks& bookmarks,
                       platform::Clock& clock, StoredFileWriting writing,
                       std::function<bool(const OrvoHelperClientDevice&)> isApprovedDevice);

    HelperFolderAccessLease lease(const OrvoHelperClientDevice& device) override;
    std::uint64_t rereadRevision() override;
    bool isApprovedHelperDevice(const OrvoHelperClientDevice& device) const override;

    bool hasValidGrant(const OrvoHelperClientDevice& device);
    std::expected<void, std::string> removeGrant(const std::string& deviceID);
    mobile::HelperFolderAccessStore& store();

private:
    std::filesystem::path fileURL_;
    platform::Bookmarks& bookmarks_;
    platform::Clock& clock_;
    StoredFileWriting writing_;
    std::function<bool(const OrvoHelperClientDevice&)> isApprovedDevice_;
    std::unique_ptr<mobile::HelperFolderAccessStore> store_;
};

}  // namespace lumora
