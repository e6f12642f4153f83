#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperClientDevice.h"

namespace lumora {

// A device's opened folder grant while a compare for it runs.
struct HelperFolderAccessLease {
    // Standardized and resolved; empty without a valid grant.
    std::vector<std::string> roots;
    // The grants' revision when the lease was taken.
    std::uint64_t revision = 0;
};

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
