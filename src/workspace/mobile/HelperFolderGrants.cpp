/*
 * Passes questions about a device's folder grants to one grant store, built by the first call that
 * needs it. The device approval check goes to the supplied callback instead, so it works without
 * opening the store.
 */
#include "workspace/mobile/HelperFolderGrants.h"

#include <utility>

namespace lumora {

// The bookmarks and the clock are kept by reference and used only when the store is built, so both
// must outlive this object.
HelperFolderGrants::HelperFolderGrants(
    std::filesystem::path fileURL, platform::Bookmarks& bookmarks, platform::Clock& clock,
    StoredFileWriting writing, std::function<bool(const OrvoHelperClientDevice&)> isApprovedDevice)
    : fileURL_(std::move(fileURL)),
      bookmarks_(bookmarks),
      clock_(clock),
      writing_(std::move(writing)),
      isApprovedDevice_(std::move(isApprovedDevice)) {}

mobile::HelperFolderAccessStore& HelperFolderGrants::store() {
    // Read the grant file only once a device needs it: most strips never serve a phone.
    if (!store_) {
        store_ = std::make_unique<mobile::HelperFolderAccessStore>(fileURL_, bookmarks_, clock_,
                                                                   writing_);
    }
    return *store_;
}

HelperFolderAccessLease HelperFolderGrants::lease(const OrvoHelperClientDevice& device) {
    return store().lease(device);
}

// The reload comes first, so the number reflects what it found and not an earlier read.
std::uint64_t HelperFolderGrants::rereadRevision() {
    store().reload();
    return store().currentRevision();
}

bool HelperFolderGrants::isApprovedHelperDevice(const OrvoHelperClientDevice& device) const {
    return isApprovedDevice_(device);
}

bool HelperFolderGrants::hasValidGrant(const OrvoHelperClientDevice& device) {
    return store().hasValidGrant(device);
}

std::expected<void, std::string> HelperFolderGrants::removeGrant(const std::string& deviceID) {
    return store().removeGrant(deviceID);
}

}  // namespace lumora
