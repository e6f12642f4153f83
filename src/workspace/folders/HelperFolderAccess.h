#pragma once

#include <cstdint>

#include "mobile/grants/HelperFolderAccessStore.h"
#include "mobile/wire/OrvoHelperClientDevice.h"

namespace lumora {

// A device's opened folder grant, held while a compare for it runs.
using HelperFolderAccessLease = mobile::HelperFolderAccessLease;

// What a device compare needs of the mobile helper's folder grants and device approvals; the
// mobile helper provides it.
class HelperFolderAccess {
public:
    virtual ~HelperFolderAccess() = default;
    // Re-reads the grants, then leases the device's folders.
    virtual HelperFolderAccessLease lease(const OrvoHelperClientDevice& device) = 0;
    // Re-reads the grants from their file (an unreadable file reads as none) and returns the
    // revision, which moves when they changed.
    virtual std::uint64_t rereadRevision() = 0;
    virtual bool isApprovedHelperDevice(const OrvoHelperClientDevice& device) const = 0;
};

}  // namespace lumora
