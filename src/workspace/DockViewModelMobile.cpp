/*
 * Builds the device credentials the helper server is created with, leaving out devices with an
 * empty ID or token.
 */
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of the mobile helper.

namespace lumora {

HelperCredentialMap DockViewModel::helperCredentialMap() const {
    HelperCredentialMap credentials;
    for (const auto& device : state_.helperDeviceAuthorizations) {
        if (!device.deviceID.empty() && !device.authorizationToken.empty()) {
            // For a repeated device ID, the later token wins.
            credentials[device.deviceID] = device.authorizationToken;
        }
    }
    return credentials;
}

}  // namespace lumora
